// The operator console: the engine state, start-up, the key table, the
// cursor moves and the quit sequence.
#include "engine.h"

plain setmode;
plain bellon;
plain logon;
struct logstream *logfile;
plain hp95;
plain xorigin;
plain yorigin;
plain currow;
plain curplace;
plain turns;

// The attribute under the cursor at start, for the quit screen.
static int startattr;

// A key's code: a character's own code, or for a key that comes as 0 and a
// second code, that code with bit 80h set.
int getkey(void)
{
    int c = readkey();
    if (c == 0)
        return readkey() | 0x80;
    return c;
}

// The palmtop's BIOS answers the identification call with "HP" in BH:BL and
// 01h in CH and CL. The reply's four bytes are cleared first, as they are
// at start, so that a machine that does not answer is never taken for the
// palmtop by what an earlier request left in them.
int ishp95(void)
{
    inregs.h.ah = 0x4D;
    inregs.h.al = 0xD4;
    outregs.h.bh = 0;
    outregs.h.bl = 0;
    outregs.h.ch = 0;
    outregs.h.cl = 0;
    videocall(0x15, &inregs, &outregs);
    return outregs.h.bh == 0x48 && outregs.h.bl == 0x50 && outregs.h.ch == 0x01
        && outregs.h.cl == 0x01;
}

// The moves step only in SET mode and within bounds, and put the screen
// cursor on the grid cell in either mode.
void cursorup(void)
{
    if (setmode && currow > 0)
        currow--;
    gotogrid(currow, curplace);
}

void cursordown(void)
{
    if (setmode && currow < 7)
        currow++;
    gotogrid(currow, curplace);
}

void cursorleft(void)
{
    if (setmode && curplace > 1)
        curplace--;
    gotogrid(currow, curplace);
}

void cursorright(void)
{
    if (setmode && curplace < 31)
        curplace++;
    gotogrid(currow, curplace);
}

void resetcursor(void)
{
    currow = 7;
    curplace = 31;
}

// The cursor-block arrows of a key service that reports them as 224 and a
// second code.
static void arrowkey(void)
{
    switch (getkey()) {
    case 72: cursorup(); break;
    case 75: cursorleft(); break;
    case 77: cursorright(); break;
    case 80: cursordown(); break;
    }
}

static void command(int c)
{
    if (c >= '0' && c <= '9') {
        enterdigit(c);
        return;
    }
    switch (c) {
    case keyf1:
        clearall();
        if (setmode)
            drawrows();
        break;
    case keyf2:
        clearrow(currow);
        if (setmode)
            drawrow(currow);
        break;
    case keyf3:
        negaterow(currow);
        break;
    case keyf4:
        if (setmode) {
            setmode = 0;
            resetcursor();
        } else {
            setmode = 1;
        }
        drawmenu();
        break;
    case keyf5:
        turn();
        break;
    case keyf7:
        togglelog();
        drawmenu();
        break;
    case keyf8:
        bellon = !bellon;
        drawmenu();
        break;
    case keyup: cursorup(); break;
    case keyleft: cursorleft(); break;
    case keyright: cursorright(); break;
    case keydown: cursordown(); break;
    case keyshiftf5:
        runloop();
        break;
    }
}

static void chooselayout(void)
{
    hp95 = (plain)ishp95();
    xorigin = hp95 ? 3 : 18;
    yorigin = hp95 ? 4 : 7;
}

static void startup(void)
{
    setmode = 1;
    bellon = 1;
    logon = 0;
    chooselayout();
    startattr = readattr();
    clearall();
    keyreport();
    drawscreen();
    drawmenu();
    gotogrid(currow, curplace);
}

// The layout chosen again and the whole screen drawn in it, the engine
// going on as it was: the rows, the counter, the mode, the log and its
// message, and the cursor on the same cell of the grid.
void relayout(void)
{
    chooselayout();
    redrawscreen();
    backtogrid();
}

// The log is closed first; then the screen is cleared in the colours found
// at start, the cursor goes home and 2000 spaces are written over it.
static void quit(void)
{
    if (logon) {
        logclose(logfile);
        logfile = 0;
    }
    clearwindow(startattr);
    setcursor(0, 0);
    putchars(' ', 2000);
}

int engine(void)
{
    startup();
    for (;;) {
        int c = getkey();
        if (c == keyf10)
            break;
        if (PORT_ARROW224 && c == keyprefix224)
            arrowkey();
        else
            command(c);
        if (setmode)
            gotogrid(currow, curplace);
        else
            gotogrid(7, 31);
    }
    quit();
    return 0;
}
