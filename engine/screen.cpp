// The two screen layouts and every drawing operation. No operation sets an
// attribute: each character takes the colour of the cell it lands in, 07h
// on the palmtop's cleared screen, the picture's colours on the PC.
#include "engine.h"

// Indexed by hp95: the PC layout first, then the palmtop.
static const char *const menutexts[2] = {
    "F1:CLALL   F2:CLROW   F3:+-  F4:SET    F5:RUN   F7:LOG   F8:BELL    F10:QUIT",
    "CLA CLR +-  SET  RUN    LOG  BELL   QUIT",
};
static const byte menucolumns[2] = {2, 0};
static const byte menulines[2] = {23, 15};
// The marker cells after the words SET, RUN, LOG and BELL.
static const byte markercolumns[2][4] = {{37, 47, 56, 66}, {15, 20, 27, 33}};
static const byte messagecolumns[2] = {5, 0};
static const byte messagelines[2] = {22, 14};

// The message last shown, which stays until the quit screen.
static const char *message;

int palmtoplayout(void)
{
    return hp95;
}

int menuline(void)
{
    return menulines[hp95];
}

int counterline(void)
{
    return yorigin + 13 - 4 * hp95;
}

void clearscreen(void)
{
    setcursor(0, 0);
    if (hp95)
        clearwindow(0x07);
    else
        putchars(' ', 2000);
}

// The screen cleared, then the title or the picture.
static void drawbackground(void)
{
    clearscreen();
    if (hp95) {
        setcursor(9, 1);
        putstr("Tabulon");
    } else {
        makepicture();
        showpicture(videomode());
    }
}

void drawscreen(void)
{
    message = 0;
    drawbackground();
    drawrows();
    setcursor(xorigin + 14, counterline());
    putstr("Turns: 0");
}

// The whole screen again, in the layout now chosen, with the rows, the
// counter, the menu and the message as they are.
void redrawscreen(void)
{
    int r;
    drawbackground();
    for (r = 0; r < 8; r++)
        drawrow(r);
    setcursor(xorigin + 14, counterline());
    putstr("Turns: ");
    drawcount();
    drawmenu();
    if (message)
        drawmessage(message);
}

// All eight rows, and the counter back to 0; the six spaces wipe out the
// digits of a longer earlier count.
void drawrows(void)
{
    int r;
    for (r = 0; r < 8; r++)
        drawrow(r);
    turns = 0;
    setcursor(xorigin + 21, counterline());
    putstr("0      ");
}

// The label by teletype, the colon right after it, then each digit with its
// own cursor positioning: 65 requests. Column xorigin + 2 is never written.
void drawrow(int row)
{
    int line = yorigin + row;
    int i;
    setcursor(xorigin, line);
    puttty(labels[row]);
    putchars(':', 1);
    for (i = 0; i < 31; i++) {
        setcursor(xorigin + 3 + i, line);
        putchars(rows[row][i], 1);
    }
}

static void drawmarker(int which)
{
    setcursor(markercolumns[hp95][which], menulines[hp95]);
    putchars('*', 1);
}

// The menu text first, which blanks every marker cell, then the markers in
// the order SET, RUN, LOG, BELL. The palmtop's menu ends in the last cell of
// its 40x16 screen, where teletype would move the cursor past the end and
// scroll the whole screen up a line: that character is written at the
// cursor, which stays. The PC's menu ends before its screen's last column.
void drawmenu(void)
{
    const char *text = menutexts[hp95];
    setcursor(menucolumns[hp95], menulines[hp95]);
    if (hp95) {
        for (; text[1]; text++)
            puttty((byte)*text);
        putchars((byte)*text, 1);
    } else {
        putstr(text);
    }
    drawmarker(setmode ? 0 : 1);
    if (logon)
        drawmarker(2);
    if (bellon)
        drawmarker(3);
}

void drawmessage(const char *text)
{
    message = text;
    setcursor(messagecolumns[hp95], messagelines[hp95]);
    putstr(text);
}
