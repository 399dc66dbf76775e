// The 80x25 background picture of the PC layout: a blue field in a light
// red double border, the title, and the frame of the engine whose inside is
// the grid of the eight rows, with a base and a small drawing to its right.
// Each cell holds the code page 437 character in its low byte and the text
// attribute in the next, the layout of one page of text video memory.
//
// The cells are painted at start from runs of equal cells, over a field of
// spaces: the PC layout makes the picture just before it shows it.
#include "engine.h"

word picture[2000];

struct run {
    byte top, bottom, left, right;  // lines and columns, inclusive
    byte ch;                        // 0: the title text, one character a cell
    byte attr;
};

enum { border = 0x1C, field = 0x1E, frame = 0x1F };

// No two runs share a cell; every other cell is a space of the field.
static const struct run runs[] = {
    // the outer border
    {0, 0, 0, 0, 0xC9, border},
    {0, 0, 1, 78, 0xCD, border},
    {0, 0, 79, 79, 0xBB, border},
    {1, 23, 0, 0, 0xBA, border},
    {1, 23, 79, 79, 0xBA, border},
    {24, 24, 0, 0, 0xC8, border},
    {24, 24, 1, 78, 0xCD, border},
    {24, 24, 79, 79, 0xBC, border},
    {3, 3, 15, 49, 0, field},
    // the top edge of the frame, with the join above the line between the
    // colons and the digits
    {6, 6, 17, 17, 0xC9, frame},
    {6, 6, 18, 19, 0xCD, frame},
    {6, 6, 20, 20, 0xD1, frame},
    {6, 6, 21, 52, 0xCD, frame},
    {6, 6, 53, 53, 0xBB, frame},
    // the inside: labels and colons stay field, the digits are bright white
    {7, 14, 17, 17, 0xBA, frame},
    {7, 14, 20, 20, 0xB3, frame},
    {7, 14, 21, 52, ' ', frame},
    {7, 13, 53, 53, 0xBA, frame},
    {14, 14, 53, 53, 0xCC, frame},
    {14, 14, 54, 54, 0xCE, frame},
    {14, 14, 55, 58, 0xCD, frame},
    {14, 14, 59, 59, 0xCB, frame},
    {14, 14, 60, 60, 0xCD, frame},
    {14, 14, 61, 61, 0xBB, frame},
    // the bottom edge and the base
    {15, 15, 17, 17, 0xCC, frame},
    {15, 15, 18, 19, 0xCD, frame},
    {15, 15, 20, 20, 0xCF, frame},
    {15, 15, 21, 52, 0xCD, frame},
    {15, 15, 53, 53, 0xB9, frame},
    {15, 15, 61, 61, 0xC8, frame},
    {15, 15, 62, 62, 0xCD, frame},
    {15, 17, 54, 55, 0xCD, frame},
    {15, 17, 56, 56, 0xCE, frame},
    {15, 17, 57, 58, 0xCD, frame},
    {15, 17, 59, 59, 0xBA, frame},
    {16, 17, 17, 17, 0xC7, frame},
    {16, 17, 18, 52, 0xC4, frame},
    {16, 17, 53, 53, 0xB6, frame},
    {18, 18, 17, 17, 0xC8, frame},
    {18, 18, 18, 52, 0xCD, frame},
    {18, 18, 53, 53, 0xCA, frame},
    {18, 18, 54, 55, 0xCD, frame},
    {18, 18, 56, 56, 0xCA, frame},
    {18, 18, 57, 58, 0xCD, frame},
    {18, 18, 59, 59, 0xBC, frame},
    // blank cells in the frame's colour
    {6, 18, 63, 66, ' ', frame},
    {12, 13, 61, 61, ' ', frame},
    {16, 16, 61, 61, ' ', frame},
    {13, 13, 54, 54, ' ', frame},
};

static const char title[] = "Vantor's Difference Engine Number 2";

void makepicture(void)
{
    int i, line, column;
    for (i = 0; i < 2000; i++)
        picture[i] = (word)(' ' | field << 8);
    for (i = 0; i < (int)(sizeof runs / sizeof runs[0]); i++) {
        const struct run *r = &runs[i];
        for (line = r->top; line <= r->bottom; line++) {
            for (column = r->left; column <= r->right; column++) {
                int ch = r->ch ? r->ch : (byte)title[column - r->left];
                picture[80 * line + column] = (word)(ch | r->attr << 8);
            }
        }
    }
}
