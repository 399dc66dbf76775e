// The rest of the Win32 port: console set-up and its undoing, the bell and
// the pause between the steps of a turn.
//
// Beside the other ports it has a video adapter of its own on the console's
// screen buffer (adapter.cpp, no cells), the picture painted cell by cell,
// the cursor block's arrows as 224 and a code (PORT_ARROW224), a pause of
// Sleep(100), the console made 80x25 where it can be, and the log through
// the C library. It lacks the palmtop layout (always the PC's) and a
// pointer (mouse events are passed over).
#include <stdio.h>
#include <stdlib.h>

#include "../core.h"
#include "console.h"

// The screen buffer that the console showed at start, with the user's
// earlier lines and prompt; it is shown again at exit.
static HANDLE usershell = INVALID_HANDLE_VALUE;

static int windowwidth(const CONSOLE_SCREEN_BUFFER_INFO *info)
{
    return info->srWindow.Right - info->srWindow.Left + 1;
}

static int windowheight(const CONSOLE_SCREEN_BUFFER_INFO *info)
{
    return info->srWindow.Bottom - info->srWindow.Top + 1;
}

static SHORT atleast(int n, int least)
{
    return (SHORT)(n < least ? least : n);
}

// The engine's buffer and its window made at least 80x25 where they are
// smaller and the console allows it. Returns 0 when the window stays too
// small for the PC screen.
static int fitscreen(void)
{
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    if (!GetConsoleScreenBufferInfo(conout, &info))
        return 0;
    if (info.dwSize.X < 80 || info.dwSize.Y < 25) {
        COORD size = {atleast(info.dwSize.X, 80), atleast(info.dwSize.Y, 25)};
        SetConsoleScreenBufferSize(conout, size);
    }
    if (windowwidth(&info) < 80 || windowheight(&info) < 25) {
        SMALL_RECT window = {0, 0, (SHORT)(atleast(windowwidth(&info), 80) - 1),
                             (SHORT)(atleast(windowheight(&info), 25) - 1)};
        SetConsoleWindowInfo(conout, TRUE, &window);
    }
    // A console may take a window larger than it can show (Wine's on a
    // terminal does): the largest it can show counts too.
    return GetConsoleScreenBufferInfo(conout, &info) && info.dwSize.X >= 80 && info.dwSize.Y >= 25
        && windowwidth(&info) >= 80 && windowheight(&info) >= 25 && info.dwMaximumWindowSize.X >= 80
        && info.dwMaximumWindowSize.Y >= 25;
}

static void showusershell(void)
{
    if (usershell != INVALID_HANDLE_VALUE)
        SetConsoleActiveScreenBuffer(usershell);
}

// Ctrl+C or Ctrl+Break between key reads, or the console closed, ends the
// program as the system does; the user's own buffer is shown first.
static BOOL WINAPI onbreak(DWORD event)
{
    (void)event;
    showusershell();
    return FALSE;
}

// A console too small for the PC screen, that cannot be made larger, or no
// console at all: one line in the user's own buffer, short enough for a
// narrow one, and status 1.
static void toosmall(void)
{
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    if (GetConsoleScreenBufferInfo(usershell, &info))
        fprintf(stderr, "Vantor32: the console is %dx%d; the engine needs 80x25\n", windowwidth(&info),
                windowheight(&info));
    else
        fputs("Vantor32: there is no console to draw on\n", stderr);
    CloseHandle(conout);
    exit(1);
}

// Input and output in code page 437, so the box drawing and the typed
// characters are the PC's; the code pages are left so at exit. The engine
// draws in a screen buffer of its own, in the colours the console had, so
// that the user's buffer comes back as it was at exit. Where the console
// gives no second buffer, the engine draws on the console's own.
void consoleopen(void)
{
    SetConsoleCP(437);
    SetConsoleOutputCP(437);
    usershell = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                            OPEN_EXISTING, 0, 0);
    conout = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                                       CONSOLE_TEXTMODE_BUFFER, 0);
    if (conout == INVALID_HANDLE_VALUE) {
        conout = GetStdHandle(STD_OUTPUT_HANDLE);
    } else {
        CONSOLE_SCREEN_BUFFER_INFO info = {};
        if (GetConsoleScreenBufferInfo(usershell, &info))
            SetConsoleTextAttribute(conout, info.wAttributes);
    }
    if (!fitscreen())
        toosmall();
    SetConsoleCtrlHandler(onbreak, TRUE);
    SetConsoleActiveScreenBuffer(conout);
    keyboardopen();
}

// After the quit screen, which stays in the engine's buffer: the user's
// buffer shown again.
void consoleclose(void)
{
    showusershell();
}

void ringbell(void)
{
    _putch(7);
}

void waitticks(void)
{
    Sleep(100);
}
