// The stand-in console calls, each as documented for the Win32 console:
// positions outside the buffer are refused, fills run on across line ends
// and stop at the end of the buffer, a fill of characters keeps attributes
// and one of attributes keeps characters, and no fill moves the cursor.
// Input events come one a key going down and one going up, the modifiers
// as keys of their own, their state in every event while they are held.
#include "fakeconsole.h"

#include <algorithm>

#include <gtest/gtest.h>

fakeconsole con;

static int outputtag, inputtag;

HANDLE fakeoutput(void)
{
    return &outputtag;
}

HANDLE fakeinput(void)
{
    return &inputtag;
}

void fakeconsole::reset(int w, int h, WORD attr, unsigned char fill)
{
    width = w;
    height = h;
    cells.assign((size_t)w * h, fakecell{fill, attr});
    cursor = {0, 0};
    attribute = attr;
    inputcp = outputcp = 0;
    calls.clear();
    input.clear();
    peekidle = 0;
    idlepolls = 0;
    presses = 0;
    onread = nullptr;
    inputmode = 0x1F7;
    readmodes.clear();
    inputcalls = 0;
    putout.clear();
    sleeps = 0;
    sleptms = 0;
}

std::string fakeconsole::line(int y) const
{
    std::string s;
    for (int x = 0; x < width; x++)
        s += (char)cells[y * width + x].c;
    return s;
}

int fakeconsole::count(const std::string &name) const
{
    int n = 0;
    for (const fakecall &c : calls)
        n += c.name == name;
    return n;
}

static void record(const char *name, std::vector<long> args)
{
    con.calls.push_back(fakecall{name, std::move(args)});
}

static bool inside(COORD at)
{
    return at.X >= 0 && at.Y >= 0 && at.X < con.width && at.Y < con.height;
}

HANDLE GetStdHandle(DWORD which)
{
    record("GetStdHandle", {(long)which});
    return which == STD_OUTPUT_HANDLE ? fakeoutput() : nullptr;
}

BOOL SetConsoleCP(UINT codepage)
{
    record("SetConsoleCP", {(long)codepage});
    con.inputcp = codepage;
    return 1;
}

BOOL SetConsoleOutputCP(UINT codepage)
{
    record("SetConsoleOutputCP", {(long)codepage});
    con.outputcp = codepage;
    return 1;
}

BOOL SetConsoleCursorPosition(HANDLE console, COORD at)
{
    record("SetConsoleCursorPosition", {at.X, at.Y});
    if (console != fakeoutput() || !inside(at))
        return 0;
    con.cursor = at;
    return 1;
}

BOOL GetConsoleScreenBufferInfo(HANDLE console, PCONSOLE_SCREEN_BUFFER_INFO info)
{
    record("GetConsoleScreenBufferInfo", {});
    if (console != fakeoutput())
        return 0;
    info->dwSize = {(SHORT)con.width, (SHORT)con.height};
    info->dwCursorPosition = con.cursor;
    info->wAttributes = con.attribute;
    SHORT bottom = (SHORT)(con.height < 25 ? con.height - 1 : 24);
    info->srWindow = {0, 0, (SHORT)(con.width - 1), bottom};
    info->dwMaximumWindowSize = {(SHORT)con.width, (SHORT)(bottom + 1)};
    return 1;
}

// Runs a fill over count cells from start, at most to the buffer's end.
template <typename F> static BOOL fill(HANDLE console, DWORD count, COORD start, LPDWORD written, F put)
{
    *written = 0;
    if (console != fakeoutput() || !inside(start))
        return 0;
    long first = (long)start.Y * con.width + start.X;
    long total = (long)con.cells.size();
    long n = count < (DWORD)(total - first) ? (long)count : total - first;
    for (long i = 0; i < n; i++)
        put(con.cells[first + i]);
    *written = (DWORD)n;
    return 1;
}

BOOL FillConsoleOutputCharacterA(HANDLE console, CHAR c, DWORD count, COORD start, LPDWORD written)
{
    record("FillConsoleOutputCharacterA", {(unsigned char)c, (long)count, start.X, start.Y});
    return fill(console, count, start, written, [c](fakecell &cell) { cell.c = (unsigned char)c; });
}

BOOL FillConsoleOutputAttribute(HANDLE console, WORD attr, DWORD count, COORD start, LPDWORD written)
{
    record("FillConsoleOutputAttribute", {attr, (long)count, start.X, start.Y});
    return fill(console, count, start, written, [attr](fakecell &cell) { cell.attr = attr; });
}

BOOL WriteConsoleOutputA(HANDLE console, const CHAR_INFO *cells, COORD size, COORD from, PSMALL_RECT region)
{
    record("WriteConsoleOutputA", {size.X, size.Y, from.X, from.Y, region->Left, region->Top, region->Right,
                                   region->Bottom});
    if (console != fakeoutput() || from.X < 0 || from.Y < 0 || from.X >= size.X || from.Y >= size.Y)
        return 0;
    int left = std::max<int>(region->Left, 0), top = std::max<int>(region->Top, 0);
    int right = std::min({(int)region->Right, con.width - 1, region->Left + size.X - from.X - 1});
    int bottom = std::min({(int)region->Bottom, con.height - 1, region->Top + size.Y - from.Y - 1});
    if (left > right || top > bottom)
        return 0;
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++) {
            const CHAR_INFO &cell = cells[(from.Y + y - region->Top) * size.X + from.X + x - region->Left];
            con.at(x, y) = fakecell{(unsigned char)cell.Char.AsciiChar, cell.Attributes};
        }
    *region = SMALL_RECT{(SHORT)left, (SHORT)top, (SHORT)right, (SHORT)bottom};
    return 1;
}

void Sleep(DWORD milliseconds)
{
    record("Sleep", {(long)milliseconds});
    con.sleeps++;
    con.sleptms += milliseconds;
}

// The keys of a PC keyboard by name: virtual key code and scan code, and
// whether the console marks the key as enhanced (the cursor block's keys).
struct physicalkey {
    const char *name;
    WORD vk, scan;
    bool enhanced;
};

static const physicalkey keyboard[] = {
    {"F1", 0x70, 59, false}, {"F2", 0x71, 60, false}, {"F3", 0x72, 61, false},
    {"F4", 0x73, 62, false}, {"F5", 0x74, 63, false}, {"F6", 0x75, 64, false},
    {"F7", 0x76, 65, false}, {"F8", 0x77, 66, false}, {"F9", 0x78, 67, false},
    {"F10", 0x79, 68, false}, {"F11", 0x7A, 87, false}, {"F12", 0x7B, 88, false},
    {"Home", 0x24, 71, true}, {"Up", 0x26, 72, true}, {"PageUp", 0x21, 73, true},
    {"Left", 0x25, 75, true}, {"Right", 0x27, 77, true}, {"End", 0x23, 79, true},
    {"Down", 0x28, 80, true}, {"PageDown", 0x22, 81, true}, {"Insert", 0x2D, 82, true},
    {"Delete", 0x2E, 83, true},
    {"KP_Home", 0x24, 71, false}, {"KP_Up", 0x26, 72, false}, {"KP_PageUp", 0x21, 73, false},
    {"KP_Left", 0x25, 75, false}, {"KP_Begin", 0x0C, 76, false}, {"KP_Right", 0x27, 77, false},
    {"KP_End", 0x23, 79, false}, {"KP_Down", 0x28, 80, false}, {"KP_PageDown", 0x22, 81, false},
    {"KP_Insert", 0x2D, 82, false}, {"KP_Delete", 0x2E, 83, false},
    {"CapsLock", 0x14, 58, false},
};

// The modifiers: their prefix, key and the state they add while held.
static const struct {
    const char *prefix;
    WORD vk, scan;
    DWORD state;
} modifiers[] = {{"S-", 0x10, 42, SHIFT_PRESSED}, {"C-", 0x11, 29, LEFT_CTRL_PRESSED},
                 {"M-", 0x12, 56, LEFT_ALT_PRESSED}};

std::vector<std::string> fakekeynames(void)
{
    std::vector<std::string> names;
    for (const physicalkey &k : keyboard)
        names.push_back(k.name);
    return names;
}

INPUT_RECORD fakeconsole::keyevent(bool down, WORD vk, WORD scan, int c, DWORD state)
{
    INPUT_RECORD e = {};
    e.EventType = KEY_EVENT;
    e.Event.KeyEvent.bKeyDown = down;
    e.Event.KeyEvent.wRepeatCount = 1;
    e.Event.KeyEvent.wVirtualKeyCode = vk;
    e.Event.KeyEvent.wVirtualScanCode = scan;
    e.Event.KeyEvent.uChar.AsciiChar = (CHAR)c;
    e.Event.KeyEvent.dwControlKeyState = state;
    return e;
}

void fakeconsole::press(const std::string &name)
{
    std::string rest = name;
    DWORD state = 0;
    std::vector<int> held;
    for (bool more = true; more;) {
        more = false;
        for (int m = 0; m < 3; m++)
            if (rest.compare(0, 2, modifiers[m].prefix) == 0 && rest.size() > 2) {
                state |= modifiers[m].state;
                input.push_back(keyevent(true, modifiers[m].vk, modifiers[m].scan, 0, state));
                held.push_back(m);
                rest = rest.substr(2);
                more = true;
            }
    }
    const physicalkey *key = nullptr;
    for (const physicalkey &k : keyboard)
        if (rest == k.name)
            key = &k;
    if (!key) {
        ADD_FAILURE() << "no key is called " << name;
        return;
    }
    DWORD keystate = state | (key->enhanced ? ENHANCED_KEY : 0);
    input.push_back(keyevent(true, key->vk, key->scan, 0, keystate));
    input.push_back(keyevent(false, key->vk, key->scan, 0, keystate));
    for (auto m = held.rbegin(); m != held.rend(); ++m) {
        state &= ~modifiers[*m].state;
        input.push_back(keyevent(false, modifiers[*m].vk, modifiers[*m].scan, 0, state));
    }
}

void fakeconsole::type(int c)
{
    input.push_back(keyevent(true, 0, 0, c, 0));
    input.push_back(keyevent(false, 0, 0, c, 0));
}

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD creation,
                   DWORD flags, HANDLE model)
{
    con.inputcalls++;
    (void)security;
    (void)flags;
    (void)model;
    bool conin = std::string(name) == "CONIN$" && access == (GENERIC_READ | GENERIC_WRITE)
        && share == (FILE_SHARE_READ | FILE_SHARE_WRITE) && creation == OPEN_EXISTING;
    return conin ? fakeinput() : INVALID_HANDLE_VALUE;
}

BOOL GetConsoleMode(HANDLE console, LPDWORD mode)
{
    con.inputcalls++;
    if (console != fakeinput())
        return 0;
    *mode = con.inputmode;
    return 1;
}

BOOL SetConsoleMode(HANDLE console, DWORD mode)
{
    con.inputcalls++;
    if (console != fakeinput())
        return 0;
    con.inputmode = mode;
    return 1;
}

// A console with no event waiting would block: the test has failed, and F10
// is pressed to end the program.
static void pressquit(const char *why)
{
    ADD_FAILURE() << why;
    con.press("F10");
}

BOOL ReadConsoleInputA(HANDLE console, PINPUT_RECORD events, DWORD length, LPDWORD read)
{
    con.inputcalls++;
    *read = 0;
    if (console != fakeinput() || length == 0)
        return 0;
    if (con.input.empty()) {
        if (con.onread)
            con.onread(con.presses + 1);
        pressquit("the program reads a key but the key script has ended");
    }
    INPUT_RECORD e = con.input.front();
    if (e.EventType == KEY_EVENT && e.Event.KeyEvent.bKeyDown) {
        con.presses++;
        if (con.onread)
            con.onread(con.presses);
    }
    con.input.pop_front();
    con.readmodes.push_back(con.inputmode);
    events[0] = e;
    *read = 1;
    return 1;
}

BOOL PeekConsoleInputA(HANDLE console, PINPUT_RECORD events, DWORD length, LPDWORD read)
{
    con.inputcalls++;
    *read = 0;
    if (console != fakeinput() || length == 0)
        return 0;
    if (con.peekidle > 0) {
        con.peekidle--;
        return 1;
    }
    if (con.input.empty() && ++con.idlepolls > 100000) {
        // A program polling for a key that the script never gives would
        // run for ever: end it with the quit key instead.
        pressquit("the program polls for a key that the key script never gives");
    }
    if (con.input.empty())
        return 1;
    events[0] = con.input.front();
    *read = 1;
    return 1;
}

int _putch(int c)
{
    record("_putch", {c});
    con.putout += (char)c;
    return c;
}
