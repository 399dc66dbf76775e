// The keyboard of the Win32 port, read as the console's own key events and
// turned into the codes of the Windows run time's _getch: a key with a
// character gives that character, a function or cursor key gives 0 or 224
// and then a second code. Reading the events here, rather than through
// _getch, gives the function keys also on consoles whose run time loses
// them (Wine's), and the codes stay those of Windows.
#include "../core.h"
#include "console.h"

static HANDLE conin = INVALID_HANDLE_VALUE;

// The second code of a key whose first code has been read.
static int second = -1;

// The second codes of a key as it is pressed alone, with Shift, with Ctrl
// and with Alt; 0 where that combination gives no key.
struct keycodes {
    byte scan, plain, shift, ctrl, alt;
};

// The keys outside the cursor block that give 0 and a second code: F1..F10,
// the numeric keypad's cursor keys (Num Lock off), and F11, F12, which give
// 224 and a second code.
static const keycodes otherkeys[] = {
    {59, 59, 84, 94, 104},  {60, 60, 85, 95, 105},  {61, 61, 86, 96, 106},  {62, 62, 87, 97, 107},
    {63, 63, 88, 98, 108},  {64, 64, 89, 99, 109},  {65, 65, 90, 100, 110}, {66, 66, 91, 101, 111},
    {67, 67, 92, 102, 112}, {68, 68, 93, 103, 113}, {87, 133, 135, 137, 139}, {88, 134, 136, 138, 140},
    {71, 71, 71, 119, 0}, {72, 72, 72, 141, 0}, {73, 73, 73, 132, 0}, {75, 75, 75, 115, 0},
    {77, 77, 77, 116, 0}, {79, 79, 79, 117, 0}, {80, 80, 80, 145, 0}, {81, 81, 81, 118, 0},
    {82, 82, 82, 146, 0}, {83, 83, 83, 147, 0},
};

// The cursor block's keys (the console marks them as enhanced): 224 and the
// second code, or with Alt, 0 and the second code.
static const keycodes blockkeys[] = {
    {71, 71, 71, 119, 151}, {72, 72, 72, 141, 152}, {73, 73, 73, 132, 153}, {75, 75, 75, 115, 155},
    {77, 77, 77, 116, 157}, {79, 79, 79, 117, 159}, {80, 80, 80, 145, 160}, {81, 81, 81, 118, 161},
    {82, 82, 82, 146, 162}, {83, 83, 83, 147, 163},
};

// The second code for the state of Alt, Ctrl and Shift, in that order of
// precedence.
static int bystate(const keycodes *k, DWORD state)
{
    if (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED))
        return k->alt;
    if (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED))
        return k->ctrl;
    if (state & SHIFT_PRESSED)
        return k->shift;
    return k->plain;
}

static const keycodes *findkey(const keycodes *table, int n, int scan)
{
    for (int i = 0; i < n; i++)
        if (table[i].scan == scan)
            return &table[i];
    return 0;
}

// The first and second code of a key without a character; 0 when the key
// gives none (Shift, Ctrl or Alt alone, Caps Lock, ...).
static int extendedkey(const KEY_EVENT_RECORD *key, int codes[2])
{
    int scan = key->wVirtualScanCode;
    DWORD state = key->dwControlKeyState;
    int block = (state & ENHANCED_KEY) != 0;
    const keycodes *k = block ? findkey(blockkeys, (int)(sizeof blockkeys / sizeof *blockkeys), scan)
                              : findkey(otherkeys, (int)(sizeof otherkeys / sizeof *otherkeys), scan);
    int code = k ? bystate(k, state) : 0;
    if (!code)
        return 0;
    int alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
    codes[0] = (block && !alt) || scan == 87 || scan == 88 ? 224 : 0;
    codes[1] = code;
    return 2;
}

// The codes that _getch gives on Windows for one input event: 1 for a key
// with a character (the character in the input code page), 2 for a key that
// gives 0 or 224 and a second code, 0 for an event that is no key.
static int eventcodes(const INPUT_RECORD *event, int codes[2])
{
    if (event->EventType != KEY_EVENT || !event->Event.KeyEvent.bKeyDown)
        return 0;
    const KEY_EVENT_RECORD *key = &event->Event.KeyEvent;
    byte c = (byte)key->uChar.AsciiChar;
    if (c) {
        codes[0] = c;
        return 1;
    }
    return extendedkey(key, codes);
}

void keyboardopen(void)
{
    conin = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                        OPEN_EXISTING, 0, 0);
}

// The next event, read with the console's line editing, echo and Ctrl+C
// handling off, as _getch reads; 0 when the console cannot be read.
static int nextevent(INPUT_RECORD *event)
{
    DWORD mode = 0, count = 0;
    int moded = GetConsoleMode(conin, &mode) != 0;
    if (moded)
        SetConsoleMode(conin, 0);
    int ok = ReadConsoleInputA(conin, event, 1, &count) && count == 1;
    if (moded)
        SetConsoleMode(conin, mode);
    return ok;
}

// Waits for the next key. A console that cannot be read gives 255, as the
// run time's end of file did.
int readkey(void)
{
    if (second >= 0) {
        int c = second;
        second = -1;
        return c;
    }
    INPUT_RECORD event;
    int codes[2];
    for (;;) {
        if (!nextevent(&event))
            return 255;
        int n = eventcodes(&event, codes);
        if (n == 2)
            second = codes[1];
        if (n)
            return codes[0];
    }
}

// Whether a key is waiting. Events that give no key (releases, the mouse,
// the focus, Shift alone) are taken out of the way until one that does.
int keywaiting(void)
{
    if (second >= 0)
        return 1;
    INPUT_RECORD event;
    DWORD count;
    int codes[2];
    while (PeekConsoleInputA(conin, &event, 1, &count) && count == 1) {
        if (eventcodes(&event, codes))
            return 1;
        ReadConsoleInputA(conin, &event, 1, &count);
    }
    return 0;
}
