// The PC's screen on curses: the shared cell screen carries out the video
// functions, and the cells that changed are put into a pad of 80x25 and sent
// to the terminal only before the program waits.
#include "terminal.h"

WINDOW *pad;
static short pairs[128];  // colour pair of each attribute, 0 until first use
static short nextpair = 1;
static int ncolours;

// The curses rendition of a PC attribute. Pairs are made as attributes turn
// up (the engine uses a handful), so even a terminal of 64 pairs has enough;
// an attribute for which no pair can be made shows in the terminal's colours.
static void rendition(int attr, attr_t *flags, short *pair)
{
    int fg, bg;
    *flags = colourof(attr, ncolours, &fg, &bg) ? A_BOLD : A_NORMAL;
    *pair = 0;
    if (fg < 0)
        return;
    short &made = pairs[attr & 0x7F];
    if (!made)
        made = nextpair < COLOR_PAIRS && init_pair(nextpair, (short)fg, (short)bg) == OK
                   ? nextpair++ : -1;
    if (made > 0)
        *pair = made;
}

// The cell at (x, y) into the pad, without wrap or cursor move.
static void padcell(int x, int y)
{
    wchar_t text[2] = {(wchar_t)unicodeof(grid.chars[y][x]), 0};
    attr_t flags;
    short pair;
    rendition(grid.attrs[y][x], &flags, &pair);
    cchar_t cell;
    setcchar(&cell, text, flags, pair, nullptr);
    mvwadd_wchnstr(pad, y, x, &cell, 1);
}

// The palmtop identification answers as the HP 95LX when the terminal has
// room for the palmtop's screen but not for the PC's.
static void identify(const union vregs *request, union vregs *reply)
{
    if (request->h.ah != 0x4D || request->h.al != 0xD4 || layoutof(COLS, LINES) != 1)
        return;
    reply->h.bh = 'H';
    reply->h.bl = 'P';
    reply->h.ch = 1;
    reply->h.cl = 1;
}

int videocall(int interrupt, union vregs *request, union vregs *reply)
{
    if (interrupt == 0x15)
        identify(request, reply);
    else if (interrupt == 0x10)
        cellvideo(request, reply);
    return 0;
}

void showpicture(int)
{
    cellpicture();
}

void screenopen(void)
{
    ncolours = has_colors() ? COLORS : 0;
    pad = newpad(gridlines, gridcolumns);
    keypad(pad, TRUE);
    nodelay(pad, TRUE);
    cellsopen(0x07);
    cellsshown();  // the pad is blank already
}

// The changed cells go into the pad; curses compares every cell a pad
// refresh covers, so only the lines that changed are refreshed, and then the
// cursor's cell, which places it.
void showscreen(void)
{
    int high = LINES < gridlines ? LINES : gridlines;
    int wide = COLS < gridcolumns ? COLS : gridcolumns;
    int top = gridlines, bottom = -1;
    for (int y = 0; y < gridlines; y++) {
        if (!grid.linechanged[y])
            continue;
        for (int x = 0; x < gridcolumns; x++)
            if (grid.changed[y][x])
                padcell(x, y);
        if (y < high) {
            top = y < top ? y : top;
            bottom = y;
        }
    }
    cellsshown();
    if (top <= bottom)
        pnoutrefresh(pad, top, 0, top, 0, bottom, wide - 1);
    if (grid.curx < wide && grid.cury < high) {
        wmove(pad, grid.cury, grid.curx);
        pnoutrefresh(pad, grid.cury, grid.curx, grid.cury, grid.curx, grid.cury, grid.curx);
    }
    doupdate();
}

// After a resize curses has a screen of the new size: blank it, put the
// whole pad back on it and send every cell, whatever curses thinks is shown.
void repaint(void)
{
    werase(stdscr);
    wnoutrefresh(stdscr);
    for (int y = 0; y < gridlines; y++)
        grid.linechanged[y] = 1;
    clearok(curscr, TRUE);
    showscreen();
}
