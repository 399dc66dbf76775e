// The keys curses reports, as the PC keyboard's codes.
#include <curses.h>

#include "tables.h"

// A run of count curses keys from key on, giving the codes from code on:
// a pair 0, code when extended is set, else the single code.
struct keyrun {
    int key, count, code, extended;
};

// xterm-style terminals report Shift, Ctrl and Alt with F1..F10 as F13..F22,
// F25..F34 and F49..F58; Shift+F5, the engine's continuous run, is F17.
static const keyrun keyruns[] = {
    {KEY_F(1), 10, 59, 1},   {KEY_F(11), 2, 133, 1},  {KEY_F(13), 10, 84, 1},
    {KEY_F(25), 10, 94, 1},  {KEY_F(49), 10, 104, 1}, {KEY_HOME, 1, 71, 1},
    {KEY_UP, 1, 72, 1},      {KEY_PPAGE, 1, 73, 1},   {KEY_LEFT, 1, 75, 1},
    {KEY_B2, 1, 76, 1},      {KEY_RIGHT, 1, 77, 1},   {KEY_END, 1, 79, 1},
    {KEY_DOWN, 1, 80, 1},    {KEY_NPAGE, 1, 81, 1},   {KEY_IC, 1, 82, 1},
    {KEY_DC, 1, 83, 1},      {KEY_BTAB, 1, 15, 1},    {KEY_ENTER, 1, 13, 0},
    {KEY_BACKSPACE, 1, 8, 0},
};

int keycodes(int function, unsigned int key, int codes[2])
{
    if (!function) {
        // Ctrl+@ types the character 0, which the PC gives as 0 and 3; a lone
        // 0 would be taken for the prefix of the next key.
        if (key == 0)
            return codes[0] = 0, codes[1] = 3, 2;
        int c = cp437of(key);
        if (c < 0)
            return 0;
        codes[0] = c;
        return 1;
    }
    for (const keyrun &run : keyruns) {
        int i = (int)key - run.key;
        if (i < 0 || i >= run.count)
            continue;
        if (!run.extended)
            return codes[0] = run.code, 1;
        codes[0] = 0;
        codes[1] = run.code + i;
        return 2;
    }
    return 0;
}
