// The two screen layouts and every drawing operation. No operation sets an
// attribute: each character takes the colour of the cell it lands in, 07h
// on the palmtop's cleared screen, the picture's colours on the PC.
#include "engine.h"

// The menu line of each layout, item by item from its first column: the
// item's text with the blanks that follow it, the command's key, and whether
// the cell right after the item's word is its marker ('*' while the mode,
// the log or the bell it names is on). The drawn line, the marker columns
// and the cells a port takes as a click on a command all follow from it.
struct menuitem {
    const char *text;
    short key;
    char marked;
};
static const struct menuitem pcmenu[] = {
    {"F1:CLALL   ", keyf1, 0}, {"F2:CLROW   ", keyf2, 0}, {"F3:+-  ", keyf3, 0},
    {"F4:SET    ", keyf4, 1}, {"F5:RUN   ", keyf5, 1}, {"F7:LOG   ", keyf7, 1},
    {"F8:BELL    ", keyf8, 1}, {"F10:QUIT", keyf10, 0}, {0, 0, 0},
};
static const struct menuitem palmtopmenu[] = {
    {"CLA ", keyf1, 0}, {"CLR ", keyf2, 0}, {"+-  ", keyf3, 0}, {"SET  ", keyf4, 1},
    {"RUN    ", keyf5, 1}, {"LOG  ", keyf7, 1}, {"BELL   ", keyf8, 1}, {"QUIT", keyf10, 0},
    {0, 0, 0},
};
// Indexed by hp95: the PC layout first, then the palmtop.
static const struct menuitem *const menus[2] = {pcmenu, palmtopmenu};
static const byte menucolumns[2] = {2, 0};
static const byte menulines[2] = {23, 15};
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

static int wordlength(const char *text)
{
    int n = 0;
    while (text[n] && text[n] != ' ')
        n++;
    return n;
}

static int textlength(const char *text)
{
    int n = 0;
    while (text[n])
        n++;
    return n;
}

int menuspan(int index, int *first, int *last)
{
    const struct menuitem *item = menus[hp95];
    int column = menucolumns[hp95];
    for (; index > 0 && item->text; index--, item++)
        column += textlength(item->text);
    if (!item->text)
        return 0;
    *first = column;
    *last = column + wordlength(item->text) - 1 + item->marked;
    return item->key;
}

// The marker of the command whose key is given, in the last cell of its span.
static void drawmarker(int key)
{
    int first, last, i;
    for (i = 0; menuspan(i, &first, &last) != key; i++)
        ;
    setcursor(last, menulines[hp95]);
    putchars('*', 1);
}

// The menu text first, which blanks every marker cell, then the markers in
// the order SET, RUN, LOG, BELL. The palmtop's menu ends in the last cell of
// its 40x16 screen, where teletype would move the cursor past the end and
// scroll the whole screen up a line: that character is written at the
// cursor, which stays. The PC's menu ends before its screen's last column.
void drawmenu(void)
{
    const struct menuitem *item;
    const char *text;
    setcursor(menucolumns[hp95], menulines[hp95]);
    for (item = menus[hp95]; item->text; item++)
        for (text = item->text; *text; text++)
            if (hp95 && !text[1] && !item[1].text)
                putchars((byte)*text, 1);
            else
                puttty((byte)*text);
    drawmarker(setmode ? keyf4 : keyf5);
    if (logon)
        drawmarker(keyf7);
    if (bellon)
        drawmarker(keyf8);
}

void drawmessage(const char *text)
{
    message = text;
    setcursor(messagecolumns[hp95], messagelines[hp95]);
    putstr(text);
}
