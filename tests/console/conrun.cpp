// conrun DUMP PROGRAM: a test helper for Wine. Writes one line, "conrun:"
// and PROGRAM, to this console, starts PROGRAM and, while it runs, reads the
// screen buffer that the console shows back every 50 ms; each time the cells
// or the cursor change it writes them to DUMP (through DUMP.tmp, so a reader
// never sees half a dump). When PROGRAM ends, a last dump of the buffer it
// drew on follows (the last one shown that was not the console's own), the
// console's own buffer goes to DUMP.after (as it was before PROGRAM, to
// DUMP.before), and PROGRAM's exit status to DUMP.exit.
//
// A dump is one text line "width height cursorx cursory attribute serial",
// then two bytes a cell, line by line: the character in the console's output
// code page, then the low byte of its attribute.
#include <windows.h>

#include <stdio.h>
#include <string.h>

static char dumppath[MAX_PATH], temppath[MAX_PATH + 12];
static CHAR_INFO cells[200 * 300];
static char screen[sizeof cells / 2 + 64], lastscreen[sizeof screen];
static int lastsize = -1;
static unsigned serial;

// Reads the whole buffer (up to 200 x 300 cells) into screen: the header
// without its serial, then the cells. Returns the size, 0 if it failed.
static int readscreen(HANDLE out)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info))
        return 0;
    int width = info.dwSize.X > 200 ? 200 : info.dwSize.X;
    int height = info.dwSize.Y > 300 ? 300 : info.dwSize.Y;
    // Some lines at a time: one read is limited to about 64 KB.
    int step = 8000 / width;
    for (int top = 0; top < height; top += step) {
        int lines = height - top < step ? height - top : step;
        COORD size = {(SHORT)width, (SHORT)lines};
        COORD from = {0, 0};
        SMALL_RECT rect = {0, (SHORT)top, (SHORT)(width - 1), (SHORT)(top + lines - 1)};
        if (!ReadConsoleOutputA(out, cells + top * width, size, from, &rect))
            return 0;
    }
    int n = sprintf(screen, "%d %d %d %d %d", width, height, info.dwCursorPosition.X,
                    info.dwCursorPosition.Y, info.wAttributes & 0xFF);
    screen[n++] = 0;
    for (int i = 0; i < width * height; i++) {
        screen[n++] = cells[i].Char.AsciiChar;
        screen[n++] = (char)(cells[i].Attributes & 0xFF);
    }
    return n;
}

// A dump of the buffer out to path, unless it is the one written last there.
static void dump(HANDLE out, const char *path)
{
    int n = readscreen(out);
    if (n == 0 || (n == lastsize && memcmp(screen, lastscreen, n) == 0 && path == dumppath))
        return;
    memcpy(lastscreen, screen, n);
    lastsize = n;
    snprintf(temppath, sizeof temppath, "%s.tmp", path);
    FILE *f = fopen(temppath, "wb");
    if (!f)
        return;
    size_t head = strlen(screen);
    fprintf(f, "%s %u\n", screen, ++serial);
    fwrite(screen + head + 1, 1, n - head - 1, f);
    fclose(f);
    MoveFileExA(temppath, path, MOVEFILE_REPLACE_EXISTING);
}

static HANDLE openoutput(void)
{
    return CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                       OPEN_EXISTING, 0, NULL);
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: conrun DUMP PROGRAM\n");
        return 2;
    }
    snprintf(dumppath, sizeof dumppath, "%s", argv[1]);
    printf("conrun: %s\n", argv[2]);
    fflush(stdout);
    // The console's own buffer, and what it shows before the program, also
    // in DUMP.before.
    HANDLE own = openoutput();
    static char before[sizeof screen];
    int beforesize = readscreen(own);
    memcpy(before, screen, beforesize);
    char beforepath[MAX_PATH + 8];
    snprintf(beforepath, sizeof beforepath, "%s.before", argv[1]);
    dump(own, beforepath);
    STARTUPINFOA start;
    memset(&start, 0, sizeof start);
    start.cb = sizeof start;
    PROCESS_INFORMATION child;
    if (!CreateProcessA(NULL, argv[2], NULL, NULL, FALSE, 0, NULL, NULL, &start, &child)) {
        fprintf(stderr, "conrun: cannot start %s\n", argv[2]);
        return 2;
    }
    // The buffer shown, opened anew each time; one that shows other than
    // the console's own did is the program's, and is kept open so that it
    // can be read once the program has ended.
    HANDLE drawn = INVALID_HANDLE_VALUE;
    for (int running = 1; running;) {
        running = WaitForSingleObject(child.hProcess, 50) == WAIT_TIMEOUT;
        HANDLE shown = openoutput();
        int n = readscreen(shown);
        if (n && (n != beforesize || memcmp(screen, before, n) != 0)) {
            if (drawn != INVALID_HANDLE_VALUE)
                CloseHandle(drawn);
            drawn = shown;
        } else {
            CloseHandle(shown);
        }
        dump(drawn != INVALID_HANDLE_VALUE ? drawn : own, dumppath);
    }
    char afterpath[MAX_PATH + 8];
    snprintf(afterpath, sizeof afterpath, "%s.after", argv[1]);
    dump(own, afterpath);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    char exitpath[MAX_PATH + 8];
    snprintf(exitpath, sizeof exitpath, "%s.exit", argv[1]);
    FILE *f = fopen(exitpath, "w");
    if (f) {
        fprintf(f, "%lu\n", (unsigned long)status);
        fclose(f);
    }
    return (int)status;
}
