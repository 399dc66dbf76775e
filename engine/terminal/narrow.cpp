// The PC's line drawing for a terminal whose character set is not UTF-8:
// each line, corner, tee and shade of code page 437 as one character of the
// VT100's line drawing set, the letter that terminfo's acsc maps to the
// terminal's own, or as plain ASCII where the terminal has no line drawing.
// The VT100's set has single lines only, so a double line is drawn single.
#include "tables.h"

// Codes B0h to DBh, the shades, the box drawing and the full block.
enum { firstline = 0xB0, lastline = 0xDB };
static const char vt100letters[] = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl0";
static const char asciiforms[] = "###|++++++|+++++++++-++++++++=+++++++++++++#";

int linedrawing(int c, char *ascii)
{
    if (c < firstline || c > lastline)
        return 0;
    *ascii = asciiforms[c - firstline];
    return vt100letters[c - firstline];
}
