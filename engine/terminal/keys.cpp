// The keys curses reports, as the PC keyboard's codes, and the few key
// sequences of common terminals that their terminfo entries leave out.
#include <curses.h>

#include "tables.h"

// A run of count curses keys from key on, giving the codes from code on:
// a pair 0, code when extended is set, else the single code.
struct keyrun {
    int key, count, code, extended;
};

// Terminals number their shifted function keys in one of two ways. xterm
// and its kin (tmux among them) have an F11 and F12 of their own and report
// Shift, Ctrl and Alt with F1..F10 as F13..F22, F25..F34 and F49..F58; the
// VT220's descendants (the Linux console, rxvt, PuTTY) report Shift+F1..F10
// as F11..F20. Shift+F5, the engine's continuous run, is F17 or F15.
static const keyrun xtermfunctions[] = {
    {KEY_F(1), 10, 59, 1}, {KEY_F(11), 2, 133, 1}, {KEY_F(13), 10, 84, 1},
    {KEY_F(25), 10, 94, 1}, {KEY_F(49), 10, 104, 1},
};
static const keyrun vt220functions[] = {
    {KEY_F(1), 10, 59, 1}, {KEY_F(11), 10, 84, 1},
};
static const keyrun otherkeys[] = {
    {KEY_HOME, 1, 71, 1},  {KEY_UP, 1, 72, 1},      {KEY_PPAGE, 1, 73, 1},
    {KEY_LEFT, 1, 75, 1},  {KEY_B2, 1, 76, 1},      {KEY_RIGHT, 1, 77, 1},
    {KEY_END, 1, 79, 1},   {KEY_DOWN, 1, 80, 1},    {KEY_NPAGE, 1, 81, 1},
    {KEY_IC, 1, 82, 1},    {KEY_DC, 1, 83, 1},      {KEY_BTAB, 1, 15, 1},
    {KEY_ENTER, 1, 13, 0}, {KEY_BACKSPACE, 1, 8, 0},
};

static int vt220numbering;

void keynumbering(int vt220)
{
    vt220numbering = vt220;
}

// The codes of key from one of the n runs from runs on, or 0 when none has it.
static int fromruns(const keyrun *runs, int n, unsigned int key, int codes[2])
{
    for (; n > 0; n--, runs++) {
        const keyrun &run = *runs;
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
#define RUNS(table) table, (int)(sizeof table / sizeof *table)
    int n = vt220numbering ? fromruns(RUNS(vt220functions), key, codes)
                           : fromruns(RUNS(xtermfunctions), key, codes);
    return n ? n : fromruns(RUNS(otherkeys), key, codes);
#undef RUNS
}

// Sequences that terminals send for keys of the key table without their
// usual entry listing them: xterm's F1..F10, which xterm's kin (tmux among
// them) send whatever TERM says, so they work also under an entry of other
// keys, such as the VT100's; PuTTY in its default setting under TERM=xterm
// (F1..F4 as the VT220's F1..F4, Shift+F5 as the VT220's F15); and GNU
// screen, whose entry has no shifted function keys at all, passing on
// Shift+F5 from a terminal of either numbering, xterm's form also xterm's
// own. shift marks Shift+F5, which is F15 or F17 as the numbering has it.
static const struct {
    const char *sequence;
    int number, shift;
} unlisted[] = {
    {"\033OP", 1, 0},    {"\033OQ", 2, 0},    {"\033OR", 3, 0},    {"\033OS", 4, 0},
    {"\033[15~", 5, 0},  {"\033[17~", 6, 0},  {"\033[18~", 7, 0},  {"\033[19~", 8, 0},
    {"\033[20~", 9, 0},  {"\033[21~", 10, 0},
    {"\033[11~", 1, 0},  {"\033[12~", 2, 0},  {"\033[13~", 3, 0},  {"\033[14~", 4, 0},
    {"\033[28~", 0, 1},  {"\033[15;2~", 0, 1},
};

// The entry's own numbering shows in its F15: the VT220 family lists there
// ESC [ 2 8 ~, which those terminals send for Shift+F5. A sequence is added
// only where the entry binds it to nothing, so no listed key changes.
void learnkeys(void)
{
    keynumbering(key_defined("\033[28~") == KEY_F(15));
    int shiftf5 = vt220numbering ? 15 : 17;
    for (const auto &key : unlisted)
        if (key_defined(key.sequence) == 0)
            define_key(key.sequence, KEY_F(key.shift ? shiftf5 : key.number));
}
