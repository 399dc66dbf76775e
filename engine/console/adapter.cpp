// The video adapter: each BIOS video request of the engine, carried out on
// the console's output screen buffer. Only the six functions the engine uses
// are known, and only as far as the engine relies on them. The adapter keeps
// no state besides the console handle; the screen lives in the console.
#include "../core.h"
#include "console.h"

HANDLE conout;

static CONSOLE_SCREEN_BUFFER_INFO bufferinfo(void)
{
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    GetConsoleScreenBufferInfo(conout, &info);
    return info;
}

static COORD position(int column, int line)
{
    COORD at;
    at.X = (SHORT)column;
    at.Y = (SHORT)line;
    return at;
}

// Function 06h with AL = 0: clear the window from (CL, CH) to (DL, DH) to
// attribute BH, as one linear run of cells. The engine's whole-screen corner
// (80, 25) stands for the whole buffer, so it is replaced by the low bytes of
// the buffer size, written back into the request.
static void clearcells(union vregs *request)
{
    CONSOLE_SCREEN_BUFFER_INFO info = bufferinfo();
    if (request->h.dl == 80 && request->h.dh == 25) {
        request->h.dl = (byte)info.dwSize.X;
        request->h.dh = (byte)info.dwSize.Y;
    }
    int count = (request->h.dl - request->h.cl) * (request->h.dh - request->h.ch);
    if (count <= 0)
        return;  // an empty window, corners crossed
    COORD start = position(request->h.cl, request->h.ch);
    DWORD written;
    FillConsoleOutputCharacterA(conout, ' ', (DWORD)count, start, &written);
    FillConsoleOutputAttribute(conout, request->h.bh, (DWORD)count, start, &written);
}

// Function 0Eh: the character at the cursor, its attribute kept, and the
// cursor one column on. At the last column the console refuses the move and
// the cursor stays; there is no wrap and no control character handling.
static void teletype(byte c)
{
    CONSOLE_SCREEN_BUFFER_INFO info = bufferinfo();
    DWORD written;
    FillConsoleOutputCharacterA(conout, (CHAR)c, 1, info.dwCursorPosition, &written);
    COORD next = info.dwCursorPosition;
    next.X = (SHORT)(next.X + 1);
    SetConsoleCursorPosition(conout, next);
}

int videocall(int interrupt, union vregs *request, union vregs *reply)
{
    if (interrupt != 0x10)
        return 0;  // no BIOS here: the palmtop identification stays unanswered
    DWORD written;
    switch (request->h.ah) {
    case 0x02:
        SetConsoleCursorPosition(conout, position(request->h.dl, request->h.dh));
        break;
    case 0x06:
        if (request->h.al == 0)
            clearcells(request);
        break;
    case 0x08:
        // The console keeps no attribute under the cursor to ask for; its
        // attribute for new output stands in for it.
        reply->h.ah = (byte)bufferinfo().wAttributes;
        break;
    case 0x0A:
        FillConsoleOutputCharacterA(conout, (CHAR)request->h.al, (DWORD)request->x.cx,
                                    bufferinfo().dwCursorPosition, &written);
        break;
    case 0x0E:
        teletype(request->h.al);
        break;
    case 0x0F:
        reply->h.al = 3;  // 80-column colour text, page 0
        reply->h.bh = 0;
        break;
    }
    return 0;
}

// The picture in one write, its 80x25 cells at the top left of the buffer.
// The attributes go as they are stored: the picture's colours, bright red,
// yellow and white on blue, are the same numbers on the console as on the PC.
void paintpicture(void)
{
    static CHAR_INFO cells[2000];
    for (int i = 0; i < 2000; i++) {
        cells[i].Char.AsciiChar = (CHAR)(picture[i] & 0xFF);
        cells[i].Attributes = (WORD)(picture[i] >> 8);
    }
    SMALL_RECT region = {0, 0, 79, 24};
    WriteConsoleOutputA(conout, cells, position(80, 25), position(0, 0), &region);
}

// The console shows the picture in the same way whatever the video mode.
void showpicture(int mode)
{
    (void)mode;
    paintpicture();
}
