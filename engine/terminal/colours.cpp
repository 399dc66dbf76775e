// PC text attributes as curses colours.
#include "tables.h"

// The PC's colour order (black, blue, green, cyan, red, magenta, brown, light
// grey) in curses' order (black, red, green, yellow, blue, magenta, cyan,
// white): the same three bits, red and blue swapped.
static const int cursesorder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Background bits 4..6; bit 7 is blinking on the PC and is not shown.
// Attribute 07h, the PC's plain text, is the terminal's own colours, so the
// palmtop layout and the screen left at quit look like the user's terminal.
int colourof(int attr, int ncolours, int *fg, int *bg)
{
    *fg = -1;
    *bg = -1;
    attr &= 0x7F;
    if (ncolours < 8 || attr == 0x07)
        return 0;
    int bright = (attr & 8) != 0;
    *fg = cursesorder[attr & 7];
    *bg = cursesorder[(attr >> 4) & 7];
    if (ncolours >= 16) {
        *fg += 8 * bright;
        return 0;
    }
    return bright;
}
