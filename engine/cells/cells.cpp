// The six video functions of the BIOS on an array of cells. A character
// written takes the attribute of the cell it lands in; only the clear and
// the picture set attributes, as on the PC.
#include "cells.h"
#include "../core.h"

struct cellgrid grid;

// Character c in attribute attr at (x, y), marked for showing when it is new.
static void setcell(int x, int y, int c, int attr)
{
    if (grid.chars[y][x] == (byte)c && grid.attrs[y][x] == (byte)attr)
        return;
    grid.chars[y][x] = (byte)c;
    grid.attrs[y][x] = (byte)attr;
    grid.changed[y][x] = 1;
    grid.linechanged[y] = 1;
}

// Whether the cursor stands on the grid; writes from outside it are lost,
// as past the end of video memory, and counted.
static int oncell(void)
{
    int on = grid.curx >= 0 && grid.curx < gridcolumns && grid.cury >= 0 && grid.cury < gridlines;
    grid.offscreen += !on;
    return on;
}

void cellstouched(void)
{
    for (int y = 0; y < gridlines; y++) {
        for (int x = 0; x < gridcolumns; x++)
            grid.changed[y][x] = 1;
        grid.linechanged[y] = 1;
    }
}

void cellsopen(int attr)
{
    for (int y = 0; y < gridlines; y++)
        for (int x = 0; x < gridcolumns; x++) {
            grid.chars[y][x] = ' ';
            grid.attrs[y][x] = (byte)attr;
        }
    cellstouched();
    grid.curx = grid.cury = 0;
    grid.mode = 3;
    grid.offscreen = 0;
}

void cellsshown(void)
{
    for (int y = 0; y < gridlines; y++) {
        if (!grid.linechanged[y])
            continue;
        for (int x = 0; x < gridcolumns; x++)
            grid.changed[y][x] = 0;
        grid.linechanged[y] = 0;
    }
}

// 06h with AL = 0: every cell of the window from (left, top) to (right,
// bottom), clipped to the screen, becomes a space in attribute attr.
static void clearcells(int left, int top, int right, int bottom, int attr)
{
    for (int y = top; y <= bottom && y < gridlines; y++)
        for (int x = left; x <= right && x < gridcolumns; x++)
            setcell(x, y, ' ', attr);
}

// 0Ah: count copies of c from the cursor onward, across line ends, to the
// end of the screen at most.
static void putrun(int c, unsigned int count)
{
    if (!oncell())
        return;
    unsigned int at = (unsigned int)(grid.cury * gridcolumns + grid.curx);
    for (; count && at < gridcolumns * gridlines; count--, at++) {
        int x = (int)(at % gridcolumns), y = (int)(at / gridcolumns);
        setcell(x, y, c, grid.attrs[y][x]);
    }
}

// The screen one line up, the last line blank in the attribute it had.
static void scrollup(void)
{
    for (int y = 0; y < gridlines; y++)
        for (int x = 0; x < gridcolumns; x++) {
            int below = y + 1 < gridlines;
            setcell(x, y, below ? grid.chars[y + 1][x] : ' ', below ? grid.attrs[y + 1][x] : grid.attrs[y][x]);
        }
}

// 0Eh: the character at the cursor, which moves one column right, to the
// next line after the last column, and scrolls the screen past the last line.
static void teletype(int c)
{
    if (!oncell())
        return;
    setcell(grid.curx, grid.cury, c, grid.attrs[grid.cury][grid.curx]);
    if (++grid.curx < gridcolumns)
        return;
    grid.curx = 0;
    if (++grid.cury < gridlines)
        return;
    scrollup();
    grid.cury = gridlines - 1;
}

void cellvideo(const union vregs *request, union vregs *reply)
{
    switch (request->h.ah) {
    case 0x02:
        grid.curx = request->h.dl;
        grid.cury = request->h.dh;
        break;
    case 0x06:
        if (request->h.al == 0)
            clearcells(request->h.cl, request->h.ch, request->h.dl, request->h.dh, request->h.bh);
        break;
    case 0x08:
        if (oncell()) {
            reply->h.ah = grid.attrs[grid.cury][grid.curx];
            reply->h.al = grid.chars[grid.cury][grid.curx];
        }
        break;
    case 0x0A:
        putrun(request->h.al, request->x.cx);
        break;
    case 0x0E:
        teletype(request->h.al);
        break;
    case 0x0F:
        reply->h.al = (byte)grid.mode;
        reply->h.ah = gridcolumns;
        reply->h.bh = 0;
        break;
    }
}

void answerhp95(const union vregs *request, union vregs *reply)
{
    if (request->h.ah != 0x4D || request->h.al != 0xD4)
        return;
    reply->h.bh = 'H';
    reply->h.bl = 'P';
    reply->h.ch = 1;
    reply->h.cl = 1;
}

void cellpicture(void)
{
    for (int i = 0; i < gridcolumns * gridlines; i++)
        setcell(i % gridcolumns, i / gridcolumns, picture[i] & 0xFF, picture[i] >> 8);
}
