// The stand-in console calls, each as documented for the Win32 console:
// positions outside the buffer are refused, fills run on across line ends
// and stop at the end of the buffer, a fill of characters keeps attributes
// and one of attributes keeps characters, and no fill moves the cursor.
#include "fakeconsole.h"

#include <gtest/gtest.h>

fakeconsole con;

static int outputtag;

HANDLE fakeoutput(void)
{
    return &outputtag;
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
    keys.clear();
    kbhitidle = 0;
    idlepolls = 0;
    reads = 0;
    onread = nullptr;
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

void Sleep(DWORD milliseconds)
{
    record("Sleep", {(long)milliseconds});
    con.sleeps++;
    con.sleptms += milliseconds;
}

int _getch(void)
{
    record("_getch", {});
    con.reads++;
    if (con.onread)
        con.onread(con.reads);
    if (con.keys.empty()) {
        ADD_FAILURE() << "the program read key " << con.reads << " but the key script has ended";
        return 196;
    }
    int k = con.keys.front();
    con.keys.pop_front();
    return k;
}

int _kbhit(void)
{
    record("_kbhit", {});
    if (con.kbhitidle > 0) {
        con.kbhitidle--;
        return 0;
    }
    if (con.keys.empty() && ++con.idlepolls > 100000) {
        // A program polling for a key that the script never gives would
        // run for ever: end it with the quit code instead.
        ADD_FAILURE() << "the program polls for a key that the key script never gives";
        con.keys.push_back(196);
    }
    return !con.keys.empty();
}

int _putch(int c)
{
    record("_putch", {c});
    con.putout += (char)c;
    return c;
}
