// The DOS port of the engine: BIOS video and the palmtop identification
// through the run time's software-interrupt call, the BIOS tick count, the
// picture copied straight into text-mode video memory, the DOS console calls
// for keys and the bell, and ENGINE.LOG on DOS file handles.
#include <dosrt.h>

#include "../engine.h"

int videocall(int interrupt, union vregs *request, union vregs *reply)
{
    union REGS in, out;
    in.x.ax = request->x.ax;
    in.x.bx = request->x.bx;
    in.x.cx = request->x.cx;
    in.x.dx = request->x.dx;
    in.x.si = request->x.si;
    in.x.di = request->x.di;
    int ax = int86(interrupt, &in, &out);
    reply->x.ax = out.x.ax;
    reply->x.bx = out.x.bx;
    reply->x.cx = out.x.cx;
    reply->x.dx = out.x.dx;
    reply->x.si = out.x.si;
    reply->x.di = out.x.di;
    reply->x.cflag = out.x.cflag;
    return ax;
}

void consoleopen(void) {}
void consoleclose(void) {}

int readkey(void) { return dosgetch(); }
int keywaiting(void) { return doskbhit(); }
void ringbell(void) { dosputch(7); }

// The timer interrupt advances the count while we read it: with interrupts
// off the low word cannot wrap between the two reads.
int32 readticks(void)
{
    disable();
    unsigned low = peekw(0x40, 0x6c);
    unsigned high = peekw(0x40, 0x6e);
    enable();
    return (int32)(high << 16 | low);
}

// Mode 7 is the monochrome adapter, whose text page starts at B000:0000;
// every other adapter keeps it at B800:0000. The cells are laid out as the
// video memory holds them, so one block copy shows the whole picture.
void showpicture(int mode)
{
    static_assert(sizeof picture == 4000, "one 80x25 text page");
    farcopy(mode == 7 ? 0xb000 : 0xb800, 0, picture, sizeof picture);
}

// ENGINE.LOG on DOS file handles. Each line, the 31 digits and CR LF, goes
// to DOS in one write and is then committed (function 68h), which makes DOS
// write out its buffers and the file's directory entry: a line once logged
// survives a crash or a power cut. DOS before 3.3 has no commit; there the
// line stays in DOS's buffers until the file is closed. DOSBox answers the
// commit without doing it, but writes its buffers on a seek, hence the seek
// to where the file already stands.
struct logstream { int handle; };
static struct logstream thelog;

// One DOS call with a near pointer in DX; returns AX, or -1 with the carry
// set (the DOS error code is then in out->x.ax).
static int dos(int ax, int bx, int cx, const void *dx, union REGS *out)
{
    union REGS in;
    in.x.ax = ax;
    in.x.bx = bx;
    in.x.cx = cx;
    in.x.dx = (unsigned short)(unsigned long)dx;
    in.x.si = in.x.di = in.x.cflag = 0;
    int86(0x21, &in, out);
    return out->x.cflag ? -1 : out->x.ax;
}

struct logstream *logopen(void)
{
    static const char name[] = "ENGINE.LOG";
    union REGS r;
    int handle = dos(0x3d01, 0, 0, name, &r);
    // Create the file only when it is missing: a create would empty an
    // existing file that could not be opened for another reason.
    if (handle < 0 && r.x.ax == 2)
        handle = dos(0x3c00, 0, 0, name, &r);
    if (handle < 0)
        return 0;
    if (dos(0x4202, handle, 0, 0, &r) < 0) {
        dos(0x3e00, handle, 0, 0, &r);
        return 0;
    }
    thelog.handle = handle;
    return &thelog;
}

int logwrite(struct logstream *stream, const char *text)
{
    char line[64];
    int n = 0;
    while (text[n] && n < (int)sizeof line - 2) {
        line[n] = text[n];
        n++;
    }
    line[n++] = '\r';
    line[n++] = '\n';
    union REGS r;
    if (dos(0x4000, stream->handle, n, line, &r) != n)
        return 0;
    if (dos(0x6800, stream->handle, 0, 0, &r) < 0 && r.x.ax != 1)
        return 0;
    return dos(0x4201, stream->handle, 0, 0, &r) >= 0;
}

void logclose(struct logstream *stream)
{
    union REGS r;
    dos(0x3e00, stream->handle, 0, 0, &r);
}
