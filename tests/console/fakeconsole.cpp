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

static int outputtag, madetag, inputtag;

HANDLE fakeoutput(void)
{
    return &outputtag;
}

HANDLE fakemade(void)
{
    return &madetag;
}

HANDLE fakeinput(void)
{
    return &inputtag;
}

static void blank(fakebuffer &b, int w, int h, WORD attr, unsigned char fill)
{
    b.width = w;
    b.height = h;
    b.cells.assign((size_t)w * h, fakecell{fill, attr});
    b.cursor = {0, 0};
    b.attribute = attr;
    b.window = {0, 0, (SHORT)(w - 1), (SHORT)((h < 25 ? h : 25) - 1)};
}

void fakeconsole::reset(int w, int h, WORD attr, unsigned char fill)
{
    blank(*this, w, h, attr, fill);
    inputcp = outputcp = 0;
    calls.clear();
    own = fakebuffer();
    made = shown = nosecond = false;
    largest = {255, 255};
    breakhandler = nullptr;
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

std::string fakebuffer::line(int y) const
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

// The buffer that a handle stands for, null for any other handle.
static fakebuffer *bufferof(HANDLE console)
{
    if (console == fakeoutput())
        return con.made ? &con.own : &con;
    if (console == fakemade() && con.made)
        return &con;
    return nullptr;
}

static bool inside(const fakebuffer *b, COORD at)
{
    return at.X >= 0 && at.Y >= 0 && at.X < b->width && at.Y < b->height;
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
    fakebuffer *b = bufferof(console);
    if (!b || !inside(b, at))
        return 0;
    b->cursor = at;
    return 1;
}

BOOL GetConsoleScreenBufferInfo(HANDLE console, PCONSOLE_SCREEN_BUFFER_INFO info)
{
    record("GetConsoleScreenBufferInfo", {});
    fakebuffer *b = bufferof(console);
    if (!b)
        return 0;
    info->dwSize = {(SHORT)b->width, (SHORT)b->height};
    info->dwCursorPosition = b->cursor;
    info->wAttributes = b->attribute;
    info->srWindow = b->window;
    info->dwMaximumWindowSize = {(SHORT)(b->width < con.largest.X ? b->width : con.largest.X),
                                 (SHORT)(b->height < con.largest.Y ? b->height : con.largest.Y)};
    return 1;
}

// Runs a fill over count cells from start, at most to the buffer's end.
template <typename F> static BOOL fill(HANDLE console, DWORD count, COORD start, LPDWORD written, F put)
{
    *written = 0;
    fakebuffer *b = bufferof(console);
    if (!b || !inside(b, start))
        return 0;
    long first = (long)start.Y * b->width + start.X;
    long total = (long)b->cells.size();
    long n = count < (DWORD)(total - first) ? (long)count : total - first;
    for (long i = 0; i < n; i++)
        put(b->cells[first + i]);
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

// A new buffer has the size and the window of the console's own, each cell
// a space in the console's default colours, 07h, which are also its
// attribute for new output; its cursor is home. It is not shown until it is
// made the active buffer. This console makes one.
HANDLE CreateConsoleScreenBuffer(DWORD access, DWORD share, const SECURITY_ATTRIBUTES *security, DWORD flags,
                                 void *data)
{
    record("CreateConsoleScreenBuffer", {(long)access, (long)share, (long)flags});
    if (con.nosecond || con.made || security || data || flags != CONSOLE_TEXTMODE_BUFFER)
        return INVALID_HANDLE_VALUE;
    con.own = con;
    con.made = true;
    blank(con, con.own.width, con.own.height, 0x07, ' ');
    con.window = con.own.window;
    return fakemade();
}

BOOL SetConsoleActiveScreenBuffer(HANDLE console)
{
    record("SetConsoleActiveScreenBuffer", {console == fakemade() ? 1L : 0L});
    fakebuffer *b = bufferof(console);
    if (!b)
        return 0;
    con.shown = con.made && b == &con;
    return 1;
}

// A buffer's new size keeps its cells at their places, new cells blank in
// its attribute; it cannot be smaller than its window. The cursor stays.
BOOL SetConsoleScreenBufferSize(HANDLE console, COORD size)
{
    record("SetConsoleScreenBufferSize", {size.X, size.Y});
    fakebuffer *b = bufferof(console);
    if (!b || size.X <= b->window.Right - b->window.Left || size.Y <= b->window.Bottom - b->window.Top
        || size.X <= b->window.Right || size.Y <= b->window.Bottom)
        return 0;
    std::vector<fakecell> cells((size_t)size.X * size.Y, fakecell{' ', b->attribute});
    for (int y = 0; y < size.Y && y < b->height; y++)
        for (int x = 0; x < size.X && x < b->width; x++)
            cells[(size_t)y * size.X + x] = b->at(x, y);
    b->cells = cells;
    b->width = size.X;
    b->height = size.Y;
    return 1;
}

// The window in buffer coordinates (absolute) or moved by the given amounts
// at each edge; within the buffer and no larger than the console can show.
BOOL SetConsoleWindowInfo(HANDLE console, BOOL absolute, const SMALL_RECT *window)
{
    record("SetConsoleWindowInfo", {absolute, window->Left, window->Top, window->Right, window->Bottom});
    fakebuffer *b = bufferof(console);
    if (!b)
        return 0;
    SMALL_RECT w = *window;
    if (!absolute)
        w = {(SHORT)(b->window.Left + w.Left), (SHORT)(b->window.Top + w.Top),
             (SHORT)(b->window.Right + w.Right), (SHORT)(b->window.Bottom + w.Bottom)};
    if (w.Left < 0 || w.Top < 0 || w.Right < w.Left || w.Bottom < w.Top || w.Right >= b->width
        || w.Bottom >= b->height || w.Right - w.Left >= con.largest.X || w.Bottom - w.Top >= con.largest.Y)
        return 0;
    b->window = w;
    return 1;
}

BOOL SetConsoleTextAttribute(HANDLE console, WORD attr)
{
    record("SetConsoleTextAttribute", {attr});
    fakebuffer *b = bufferof(console);
    if (!b)
        return 0;
    b->attribute = attr;
    return 1;
}

// The buffers stay as they are, to be looked at.
BOOL CloseHandle(HANDLE handle)
{
    record("CloseHandle", {handle == fakemade() ? 1L : 0L});
    return bufferof(handle) != nullptr;
}

BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add)
{
    record("SetConsoleCtrlHandler", {add});
    if (add)
        con.breakhandler = handler;
    return 1;
}

BOOL WriteConsoleOutputA(HANDLE console, const CHAR_INFO *cells, COORD size, COORD from, PSMALL_RECT region)
{
    record("WriteConsoleOutputA", {size.X, size.Y, from.X, from.Y, region->Left, region->Top, region->Right,
                                   region->Bottom});
    fakebuffer *b = bufferof(console);
    if (!b || from.X < 0 || from.Y < 0 || from.X >= size.X || from.Y >= size.Y)
        return 0;
    int left = std::max<int>(region->Left, 0), top = std::max<int>(region->Top, 0);
    int right = std::min({(int)region->Right, b->width - 1, region->Left + size.X - from.X - 1});
    int bottom = std::min({(int)region->Bottom, b->height - 1, region->Top + size.Y - from.Y - 1});
    if (left > right || top > bottom)
        return 0;
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++) {
            const CHAR_INFO &cell = cells[(from.Y + y - region->Top) * size.X + from.X + x - region->Left];
            b->at(x, y) = fakecell{(unsigned char)cell.Char.AsciiChar, cell.Attributes};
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
    (void)security;
    (void)flags;
    (void)model;
    bool console = access == (GENERIC_READ | GENERIC_WRITE) && share == (FILE_SHARE_READ | FILE_SHARE_WRITE)
        && creation == OPEN_EXISTING;
    if (std::string(name) == "CONOUT$") {
        record("CreateFileA", {});
        return !console ? INVALID_HANDLE_VALUE : con.shown ? fakemade() : fakeoutput();
    }
    con.inputcalls++;
    return console && std::string(name) == "CONIN$" ? fakeinput() : INVALID_HANDLE_VALUE;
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
