// Video requests: every character, cursor movement and clear is one request
// through videocall with the semantics of the BIOS video interrupt 10h. The
// request record inregs keeps whatever was last written to each field.
#include "engine.h"

union vregs inregs;
union vregs outregs;

static void videorequest(void)
{
    videocall(0x10, &inregs, &outregs);
}

void setcursor(int column, int line)
{
    inregs.h.ah = 0x02;
    inregs.h.bh = 0;
    inregs.h.dh = (byte)line;
    inregs.h.dl = (byte)column;
    videorequest();
}

// count copies of c from the cursor onward; attributes and cursor stay.
void putchars(int c, int count)
{
    inregs.h.ah = 0x0A;
    inregs.h.al = (byte)c;
    inregs.h.bh = 0;
    inregs.x.cx = (word)count;
    videorequest();
}

// One character at the cursor, which then moves one column right.
void puttty(int c)
{
    inregs.h.ah = 0x0E;
    inregs.h.al = (byte)c;
    inregs.h.bh = 0;
    videorequest();
}

void putstr(const char *text)
{
    for (; *text; text++)
        puttty((byte)*text);
}

// Where gotogrid last put the cursor, which is where it stands whenever the
// engine waits for a key.
static int gridrow = 7, gridplace = 31;

void gotogrid(int row, int place)
{
    gridrow = row;
    gridplace = place;
    setcursor(xorigin + place + 2, yorigin + row);
}

void backtogrid(void)
{
    gotogrid(gridrow, gridplace);
}

// Clears the window (0,0) to (80,25), a corner one beyond the last line and
// column, so the whole screen becomes spaces in attr.
void clearwindow(int attr)
{
    inregs.h.ah = 0x06;
    inregs.h.al = 0;
    inregs.h.bh = (byte)attr;
    inregs.h.ch = 0;
    inregs.h.cl = 0;
    inregs.h.dh = 25;
    inregs.h.dl = 80;
    videorequest();
}

// The attribute of the cell under the cursor.
int readattr(void)
{
    inregs.h.ah = 0x08;
    inregs.h.bh = 0;
    videorequest();
    return outregs.h.ah;
}

int videomode(void)
{
    inregs.h.ah = 0x0F;
    videorequest();
    return outregs.h.al;
}

void beep(void)
{
    ringbell();
}
