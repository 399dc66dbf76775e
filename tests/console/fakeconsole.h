// The simulated console behind the stand-in console calls: one screen buffer
// of any size with a cursor and a current attribute, the keyboard as the
// console's queue of input events, and a record of every output call.
#ifndef VANTOR_FAKECONSOLE_H
#define VANTOR_FAKECONSOLE_H

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "consys.h"

struct fakecell {
    unsigned char c;
    WORD attr;
    bool operator==(const fakecell &o) const { return c == o.c && attr == o.attr; }
};

// One console call as it was made: its name and its arguments as numbers.
struct fakecall {
    std::string name;
    std::vector<long> args;
};

// One screen buffer: its cells, cursor, attribute for new output, and its
// window, the part of it that the console shows while it is the active one.
struct fakebuffer {
    int width = 0, height = 0;
    std::vector<fakecell> cells;
    COORD cursor = {0, 0};
    WORD attribute = 0;
    SMALL_RECT window = {0, 0, -1, -1};
    fakecell &at(int column, int line) { return cells[line * width + column]; }
    std::string line(int y) const;  // the characters of one line
};

// The console. Its fakebuffer is the buffer that a program draws on: the
// console's own at first, and the program's once it has made one, when the
// console's own is kept in own.
struct fakeconsole : fakebuffer {
    UINT inputcp = 0, outputcp = 0;
    std::vector<fakecall> calls;

    fakebuffer own;
    bool made = false;    // the program made a buffer of its own
    bool shown = false;   // the program's buffer, not the console's own, is shown
    bool nosecond = false;  // the console makes no second buffer
    COORD largest = {255, 255};  // the largest window that the console can show
    PHANDLER_ROUTINE breakhandler = nullptr;

    // The keyboard: the console's queue of input events, filled by press
    // and type. ReadConsoleInputA takes the next event (blocking is
    // simulated by failing the test and pressing F10, the quit key, when
    // the queue runs dry). PeekConsoleInputA finds nothing for its first
    // peekidle looks; after very many looks at an empty queue it fails the
    // test and presses F10.
    std::deque<INPUT_RECORD> input;
    int peekidle = 0;
    int idlepolls = 0;
    int presses = 0;  // key-down events read so far
    std::function<void(int)> onread;  // called before key-down event n is read, from 1
    DWORD inputmode = 0x1F7;  // the input mode; each read records the mode it ran in
    std::vector<DWORD> readmodes;
    int inputcalls = 0;  // input calls, which are not recorded in calls

    // A key pressed and released as a person does it, by its name on a PC
    // keyboard ("F5", "Left" in the cursor block, "KP_Left" on the keypad
    // with Num Lock off, ...; the names of keys() below) after any of the
    // modifiers "S-" (Shift), "C-" (Ctrl) and "M-" (Alt), which go down
    // before the key and up after it.
    void press(const std::string &name);
    // A key that types the character of code page 437 code c.
    void type(int c);
    // The events of one key going down or up.
    static INPUT_RECORD keyevent(bool down, WORD vk, WORD scan, int c, DWORD state);

    std::string putout;  // what _putch wrote
    int sleeps = 0;
    unsigned sleptms = 0;

    // A fresh console of one buffer of width x height cells, each fill
    // character in attr, which is also the current attribute; the cursor at
    // (0, 0), the window its first 25 lines; no calls.
    void reset(int w, int h, WORD attr = 0x07, unsigned char fill = ' ');
    int count(const std::string &name) const;  // calls of that name
};

extern fakeconsole con;

// The handle GetStdHandle gives for standard output, the console's own
// buffer; the one CreateConsoleScreenBuffer gives; and the one CreateFileA
// gives for CONIN$. Any other is refused.
HANDLE fakeoutput(void);
HANDLE fakemade(void);
HANDLE fakeinput(void);

// The keys that press knows by name.
std::vector<std::string> fakekeynames(void);

#endif
