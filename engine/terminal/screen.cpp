// The six video functions of the BIOS on curses cells. The cells live in the
// pad; each cell's PC character and attribute are kept beside it, so that a
// character written later takes the cell's colour, 08h can read them back,
// and a write that changes nothing leaves curses alone.
#include "terminal.h"

enum { columns = 80, lines = 25 };

WINDOW *pad;
static byte chars[lines][columns];
static byte attrs[lines][columns];
static int dirtytop = lines, dirtybottom = -1;  // the lines changed since shown
static int curx, cury;     // the BIOS cursor; it may stand outside the grid
static short pairs[128];   // colour pair of each attribute, 0 until first use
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

// Character c in attribute attr at (x, y) of the grid.
static void setcell(int x, int y, int c, int attr)
{
    if (chars[y][x] == (byte)c && attrs[y][x] == (byte)attr)
        return;
    chars[y][x] = (byte)c;
    attrs[y][x] = (byte)attr;
    wchar_t text[2] = {(wchar_t)unicodeof(c), 0};
    attr_t flags;
    short pair;
    rendition(attr, &flags, &pair);
    cchar_t cell;
    setcchar(&cell, text, flags, pair, nullptr);
    mvwadd_wchnstr(pad, y, x, &cell, 1);  // no wrap, no cursor move
    if (y < dirtytop)
        dirtytop = y;
    if (y > dirtybottom)
        dirtybottom = y;
}

// A character written at (x, y) takes the cell's attribute. Cells outside
// the grid do not exist; writes there are lost, as past the end of video
// memory.
static void putcell(int x, int y, int c)
{
    if (x >= 0 && x < columns && y >= 0 && y < lines)
        setcell(x, y, c, attrs[y][x]);
}

// 06h with AL = 0: every cell of the window from (left, top) to (right,
// bottom), clipped to the screen, becomes a space in attribute attr.
static void clearwindow(int left, int top, int right, int bottom, int attr)
{
    for (int y = top; y <= bottom && y < lines; y++)
        for (int x = left; x <= right && x < columns; x++)
            setcell(x, y, ' ', attr);
}

// 0Ah: count copies of c from the cursor onward, across line ends.
static void putrun(int c, unsigned int count)
{
    if (curx >= columns || cury >= lines)
        return;
    unsigned int at = (unsigned int)(cury * columns + curx);
    const unsigned int cells = columns * lines;
    for (; count && at < cells; count--, at++)
        putcell((int)(at % columns), (int)(at / columns), c);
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
    if (interrupt != 0x10)
        return 0;
    switch (request->h.ah) {
    case 0x02:
        curx = request->h.dl;
        cury = request->h.dh;
        break;
    case 0x06:
        if (request->h.al == 0)
            clearwindow(request->h.cl, request->h.ch, request->h.dl, request->h.dh,
                        request->h.bh);
        break;
    case 0x08: {
        int ongrid = curx < columns && cury < lines;
        reply->h.ah = ongrid ? attrs[cury][curx] : 0x07;
        reply->h.al = ongrid ? chars[cury][curx] : ' ';
        break;
    }
    case 0x0A:
        putrun(request->h.al, request->x.cx);
        break;
    case 0x0E:
        // Teletype: the next column, the next line after the last column.
        putcell(curx, cury, request->h.al);
        if (++curx >= columns && cury < lines - 1) {
            curx = 0;
            cury++;
        }
        break;
    case 0x0F:
        reply->h.al = 3;  // 80-column colour text
        reply->h.ah = columns;
        reply->h.bh = 0;
        break;
    }
    return 0;
}

void showpicture(int)
{
    for (int i = 0; i < columns * lines; i++)
        setcell(i % columns, i / columns, picture[i] & 0xFF, picture[i] >> 8);
}

void screenopen(void)
{
    ncolours = has_colors() ? COLORS : 0;
    pad = newpad(lines, columns);
    keypad(pad, TRUE);
    nodelay(pad, TRUE);
    for (int y = 0; y < lines; y++)
        for (int x = 0; x < columns; x++) {
            chars[y][x] = ' ';
            attrs[y][x] = 0x07;
        }
}

// curses compares every cell a pad refresh covers, so only the lines that
// changed are refreshed, and then the cursor's cell, which places it.
void showscreen(void)
{
    int high = LINES < lines ? LINES : lines;
    int wide = COLS < columns ? COLS : columns;
    if (dirtybottom >= high)
        dirtybottom = high - 1;
    if (dirtytop <= dirtybottom)
        pnoutrefresh(pad, dirtytop, 0, dirtytop, 0, dirtybottom, wide - 1);
    dirtytop = lines;
    dirtybottom = -1;
    if (curx < wide && cury < high) {
        wmove(pad, cury, curx);
        pnoutrefresh(pad, cury, curx, cury, curx, cury, curx);
    }
    doupdate();
}

// After a resize curses has a screen of the new size: blank it, put the
// whole pad back on it and send every cell, whatever curses thinks is shown.
void repaint(void)
{
    werase(stdscr);
    wnoutrefresh(stdscr);
    dirtytop = 0;
    dirtybottom = lines - 1;
    clearok(curscr, TRUE);
    showscreen();
}
