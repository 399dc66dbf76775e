// The PC's screen on the terminal: the shared cell screen carries out the
// video functions, and the cells that changed are sent to the terminal only
// before the program waits, each update in one write.
//
// The port sends the cells itself, with the terminal's own capabilities
// from terminfo (cursor addressing, colours), rather than through curses'
// refresh: the cell screen already knows exactly which cells changed, and
// curses' update, which weighs every way of moving the cursor on each move,
// cost more than everything else in a turn together. curses still sets the
// terminal up, reads the keys and the mouse, and gives the terminal back.
#include <errno.h>
#include <limits.h>
#include <string.h>
#include <unistd.h>
#include <wchar.h>

#include "terminal.h"

#include <term.h>  // tputs; after curses, whose types it needs

WINDOW *pad;

// The capabilities the screen is drawn with; null where the terminal has
// none. Only cup is needed; the others make moves and colours shorter, and
// smacs, rmacs and acsc give the line drawing where the characters are not
// sent in UTF-8.
static struct {
    const char *cup, *hpa, *vpa, *cub1, *sgr0, *op, *bold, *setaf, *setab, *clear;
    const char *smacs, *rmacs;
    char acs[128];        // the terminal's character for each VT100 line letter, or 0
    int lastcellscrolls;  // writing the bottom right cell scrolls the screen
} caps;
static int ncolours;

// The characters go out in UTF-8, or else in the locale's own character
// set with the frame in the terminal's line drawing or in ASCII.
static int utf8;

// What the terminal shows now: the cursor (-1 where it is not known), the
// attribute that the next character gets and whether it is drawn from the
// line drawing set (-1: not known).
static int shownx = -1, showny = -1, shownattr = -1, shownacs = -1;

// A line in place of the engine, whose cells are not sent until a repaint.
static int hidden;

// The bytes of one update, written at once.
static char output[16384];
static int outlen;

static const char *capability(const char *name)
{
    char *text = tigetstr(name);
    return text == (char *)-1 ? nullptr : text;
}

static void flushoutput(void)
{
    for (int at = 0; at < outlen;) {
        ssize_t n = write(STDOUT_FILENO, output + at, (size_t)(outlen - at));
        if (n > 0)
            at += (int)n;
        else if (n < 0 && errno != EINTR)
            break;  // the terminal has gone; the input tells the program so
    }
    outlen = 0;
}

static int putbyte(int c)
{
    if (outlen == (int)sizeof output)
        flushoutput();
    output[outlen++] = (char)c;
    return c;
}

// A capability's string with its padding carried out, when it has one.
static void put(const char *text)
{
    if (text)
        tputs(text, 1, putbyte);
}

// The PC attribute as the terminal shows it: plain first, then bold for
// the bright colours of an 8-colour terminal, then the colours, or the
// terminal's own where the attribute has none.
static void putattr(int attr)
{
    int fg, bg;
    int bold = colourof(attr, ncolours, &fg, &bg);
    put(caps.sgr0);
    shownacs = -1;  // sgr0 may or may not leave the line drawing
    if (bold)
        put(caps.bold);
    if (fg >= 0) {
        put(tiparm(caps.setaf, fg));
        put(tiparm(caps.setab, bg));
    } else if (ncolours) {
        put(caps.op);
    }
}

// The cursor to (x, y): one cell left, along the line or along the column
// where the terminal has such a move, else addressed whole.
static void moveto(int x, int y)
{
    if (x == shownx && y == showny)
        return;
    if (y == showny && x == shownx - 1 && caps.cub1)
        put(caps.cub1);
    else if (y == showny && shownx >= 0 && caps.hpa)
        put(tiparm(caps.hpa, x));
    else if (x == shownx && showny >= 0 && caps.vpa)
        put(tiparm(caps.vpa, y));
    else if (caps.cup)
        put(tiparm(caps.cup, y, x));
    shownx = x;
    showny = y;
}

// A character of code page 437 in UTF-8, whatever the locale: every one
// of them lies below U+10000.
static void pututf8(unsigned int u)
{
    if (u < 0x80) {
        putbyte((int)u);
    } else if (u < 0x800) {
        putbyte(0xC0 | (int)(u >> 6));
        putbyte(0x80 | (int)(u & 0x3F));
    } else {
        putbyte(0xE0 | (int)(u >> 12));
        putbyte(0x80 | (int)(u >> 6 & 0x3F));
        putbyte(0x80 | (int)(u & 0x3F));
    }
}

// The line drawing set entered or left, where it is not so already.
static void lineset(int on)
{
    if (utf8 || shownacs == on)
        return;
    put(on ? caps.smacs : caps.rmacs);
    shownacs = on;
}

// A character of code page 437 in the locale's own character set, which is
// not UTF-8: the frame's lines from the terminal's line drawing where its
// entry maps them, else in ASCII; any other character as the locale writes
// it in one byte, or '?' where it cannot.
static void putnarrow(int c)
{
    char ascii;
    int letter = linedrawing(c, &ascii);
    int drawn = letter && caps.smacs && caps.rmacs ? caps.acs[letter] : 0;
    lineset(drawn != 0);
    if (drawn) {
        putbyte(drawn);
        return;
    }
    if (letter) {
        putbyte(ascii);
        return;
    }
    char bytes[MB_LEN_MAX];
    mbstate_t state;
    memset(&state, 0, sizeof state);
    size_t n = wcrtomb(bytes, (wchar_t)unicodeof(c), &state);
    putbyte(n == 1 ? bytes[0] : '?');
}

// The cell at (x, y) sent; the cursor then stands right of it, or nowhere
// known after the last column.
static void sendcell(int x, int y)
{
    moveto(x, y);
    int attr = grid.attrs[y][x] & 0x7F;
    if (attr != shownattr) {
        putattr(attr);
        shownattr = attr;
    }
    if (utf8)
        pututf8(unicodeof(grid.chars[y][x]));
    else
        putnarrow(grid.chars[y][x]);
    shownx = x + 1 < COLS ? x + 1 : -1;
}

// The palmtop identification answers as the HP 95LX when the terminal has
// room for the palmtop's screen but not for the PC's.
int videocall(int interrupt, union vregs *request, union vregs *reply)
{
    if (interrupt == 0x15 && layoutof(COLS, LINES) == 1)
        answerhp95(request, reply);
    else if (interrupt == 0x10)
        cellvideo(request, reply);
    return 0;
}

void showpicture(int)
{
    cellpicture();
}

int entryusable(void)
{
    int error;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK)
        return -1;
    int usable = capability("cup") != nullptr;
    del_curterm(cur_term);
    return usable;
}

// acsc pairs each VT100 line letter with the terminal's character for it.
static void learnlines(void)
{
    const char *pairs = capability("acsc");
    for (; pairs && pairs[0] && pairs[1]; pairs += 2)
        if ((unsigned char)pairs[0] < 128)
            caps.acs[(unsigned char)pairs[0]] = pairs[1];
}

void screenopen(int unicode)
{
    utf8 = unicode;
    caps.cup = capability("cup");
    caps.hpa = capability("hpa");
    caps.vpa = capability("vpa");
    caps.cub1 = capability("cub1");
    caps.sgr0 = capability("sgr0");
    caps.op = capability("op");
    caps.bold = capability("bold");
    caps.setaf = capability("setaf");
    caps.setab = capability("setab");
    caps.clear = capability("clear");
    caps.smacs = capability("smacs");
    caps.rmacs = capability("rmacs");
    learnlines();
    if (!utf8)
        put(capability("enacs"));
    caps.lastcellscrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    ncolours = has_colors() && caps.setaf && caps.setab ? COLORS : 0;
    pad = newpad(1, 1);  // for reading keys: reading from a pad refreshes nothing
    keypad(pad, TRUE);
    nodelay(pad, TRUE);
    cellsopen(0x07);
    cellsshown();  // curses' first refresh blanks the terminal
}

// Every changed cell that the terminal has room for, then the cursor.
void showscreen(void)
{
    if (hidden) {
        cellsshown();
        return;
    }
    int high = LINES < gridlines ? LINES : gridlines;
    int wide = COLS < gridcolumns ? COLS : gridcolumns;
    for (int y = 0; y < high; y++) {
        if (!grid.linechanged[y])
            continue;
        for (int x = 0; x < wide; x++)
            if (grid.changed[y][x] && !(caps.lastcellscrolls && x == COLS - 1 && y == LINES - 1))
                sendcell(x, y);
    }
    cellsshown();
    if (grid.curx < wide && grid.cury < high)
        moveto(grid.curx, grid.cury);
    flushoutput();
}

// The terminal blanked in its own colours, nothing known of what it shows.
static void blank(void)
{
    put(caps.sgr0);
    lineset(0);
    put(caps.op);
    put(caps.clear);
    shownx = showny = shownattr = -1;
}

// After a resize, or when the program comes back from a suspension: the
// terminal blanked in its own colours and every cell sent again.
void repaint(void)
{
    blank();
    hidden = 0;
    cellstouched();
    showscreen();
}

// Before curses gives the terminal back: its own colours. curses then puts
// the cursor on the last line and, where the terminal has a screen of its
// own for programs, goes back to the one the program found, with its cursor.
void screenclose(void)
{
    put(caps.sgr0);
    lineset(0);
    put(caps.op);
    flushoutput();
    shownx = showny = shownattr = shownacs = -1;
}

// The terminal blanked and text at its top left, cut to its width, in place
// of the engine's cells until the next repaint.
void showsmall(const char *text)
{
    blank();
    put(tiparm(caps.cup, 0, 0));
    for (int x = 0; text[x] && x < COLS; x++)
        putbyte(text[x]);
    flushoutput();
    hidden = 1;
}

// After endwin, on a terminal with no screen of its own for programs to go
// back from: the engine's screen cleared, whichever way the program ends or
// stops, and the cursor home on it, so that the shell's prompt comes at its
// top rather than over the engine's screen or below a screenful of blank
// lines.
void quithome(void)
{
    if (capability("rmcup") || !caps.cup)
        return;
    put(caps.clear ? caps.clear : tiparm(caps.cup, 0, 0));
    flushoutput();
}
