// The DOS port of the engine: BIOS video and the palmtop identification
// through the run time's software-interrupt call, the BIOS tick count, the
// picture copied straight into text-mode video memory and the DOS console
// calls for keys and the bell. ENGINE.LOG goes through the run time's stdio
// (engine/hosted/stdlog.cpp), whose flush also commits the file.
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
