// The engine turn and continuous running.
#include "engine.h"

// The largest value of the plain integer, whatever its width.
static const plain plainmax = (plain)((word)~(word)0 >> 1);

// The counter's text: a sign, up to ten digits, five spaces, the terminator.
static char countbuf[20];

// One more turn. Past the largest count the counter wraps to the most
// negative one, as a register of its width would, with no signed overflow.
static void countturn(void)
{
    turns = turns == plainmax ? (plain)(-plainmax - 1) : (plain)(turns + 1);
}

// turns in decimal, then five spaces that wipe out a longer earlier count.
// The magnitude is taken unsigned, so the most negative count prints right.
static void formatcount(void)
{
    char digits[12];
    int len = 0;
    word mag = turns < 0 ? (word)(0u - (word)turns) : (word)turns;
    char *p = countbuf;
    int i;
    do {
        digits[len++] = (char)('0' + mag % 10);
        mag = (word)(mag / 10);
    } while (mag);
    if (turns < 0)
        *p++ = '-';
    while (len)
        *p++ = digits[--len];
    for (i = 0; i < 5; i++)
        *p++ = ' ';
    *p = 0;
}

static void putmarker(int k, int c)
{
    setcursor(xorigin + 34, yorigin + k);
    putchars(c, 1);
}

// Each row from the 6th difference down to T adds the row above into itself,
// the row above already updated in this turn: with backward differences that
// steps T from f(X) to f(X+1). In SET mode it only switches to RUN mode.
void turn(void)
{
    int k;
    currow = 7;
    curplace = 31;
    if (setmode) {
        setmode = 0;
        drawmenu();
        return;
    }
    for (k = 1; k < 8; k++) {
        putmarker(k, '_');
        addrow(k);
        waitticks();
        drawrow(k);  // the old value stayed on screen during the pause
        putmarker(k, ' ');
    }
    if (logon)
        logline();
    countturn();
    drawcount();
}

void drawcount(void)
{
    formatcount();
    setcursor(xorigin + 21, counterline());
    putstr(countbuf);
}

// Turns until a key is waiting; that key is read and thrown away, both codes
// of a prefixed key, so it never acts as a command. In SET mode it only
// switches to RUN mode and leaves the operator cursor where it is.
void runloop(void)
{
    int c;
    if (setmode) {
        setmode = 0;
        drawmenu();
        return;
    }
    while (!keywaiting()) {
        turn();
        gotogrid(7, 32);
        waitticks();
    }
    c = readkey();
    if (c == 0 || (PORT_ARROW224 && c == 224))
        readkey();
}
