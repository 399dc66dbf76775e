// The DOS port of the engine, 8086 code compiled as C by bcc: the BIOS
// requests and the DOS calls through the small routines of calls.s, the
// picture copied straight into text-mode video memory, and ENGINE.LOG (or
// the log /L named) kept with DOS handle calls, each line committed to the
// disk before the engine goes on.
//
// Beside the other ports it has a real BIOS (so no cells), both layouts
// (the palmtop found by its identification answer), the pause counted in
// BIOS ticks (ticks.cpp) and the BIOS's keyboard buffer of 15 keys. It lacks
// a pointer (no mouse, no touch).
#include "../core.h"

int doscall(int ax, int bx, int cx, int dx);
void copyout(unsigned segment, void *from, unsigned bytes);

void consoleopen(void) {}
void consoleclose(void) {}

// Function 08h: a key without echo; 0Bh: AL = FFh when a key is waiting;
// 06h with DL = 07h: the bell, as direct console output.
int readkey(void) { return doscall(0x0800, 0, 0, 0) & 0xFF; }
int keywaiting(void) { return (doscall(0x0B00, 0, 0, 0) & 0xFF) != 0; }
void ringbell(void) { doscall(0x0600, 0, 0, 7); }

// Mode 7 is the monochrome adapter, whose text page starts at B000:0000;
// every other adapter keeps it at B800:0000. The cells are laid out as the
// video memory holds them, so one block copy shows the whole picture.
void showpicture(int mode)
{
    copyout(mode == 7 ? 0xB000 : 0xB800, picture, sizeof picture);
}

// The log is a DOS file handle. Every line is written in one call and then
// committed: closing a duplicate of the handle (45h, 3Eh) makes DOS write
// its buffers and the directory entry, as the commit call (68h) would; that
// one needs DOS 3.3, the palmtop has 3.22, and the duplicate works from DOS 2.
// DOSBox keeps a duplicate's close to itself but writes its buffers to the
// host's file on a seek, so a seek to where the file stands follows.
struct logstream {
    int handle;
};

static struct logstream thelog;
static char line[40];

// Opened for writing at its end (3Dh, mode 1, then 42h from the end), or
// created (3Ch) when there is none. A read-only file or a directory of that
// name cannot be opened for writing, and creating it fails too.
struct logstream *logopen(void)
{
    const char *name = logname();
    int h = doscall(0x3D01, 0, 0, (int)name);
    if (h == -1)
        h = doscall(0x3C00, 0, 0, (int)name);
    if (h == -1)
        return 0;
    if (doscall(0x4202, h, 0, 0) == -1) {
        doscall(0x3E00, h, 0, 0);
        return 0;
    }
    thelog.handle = h;
    return &thelog;
}

// The text and CR LF in one write; a short write (a full disk), or a commit
// that DOS refuses, means the line is not safely in the file.
int logwrite(struct logstream *stream, const char *text)
{
    int n = 0;
    int copy;
    while (n < (int)sizeof line - 2 && text[n]) {
        line[n] = text[n];
        n++;
    }
    line[n++] = '\r';
    line[n++] = '\n';
    if (doscall(0x4000, stream->handle, n, (int)line) != n)
        return 0;
    copy = doscall(0x4500, stream->handle, 0, 0);
    if (copy == -1 || doscall(0x3E00, copy, 0, 0) == -1)
        return 0;
    return doscall(0x4201, stream->handle, 0, 0) != -1;
}

void logclose(struct logstream *stream)
{
    doscall(0x3E00, stream->handle, 0, 0);
    stream->handle = -1;
}
