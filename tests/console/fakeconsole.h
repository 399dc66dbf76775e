// The simulated console behind the stand-in console calls: one screen buffer
// of any size with a cursor and a current attribute, the keyboard as a queue
// of _getch codes, and a record of every call made.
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

struct fakeconsole {
    int width = 0, height = 0;
    std::vector<fakecell> cells;
    COORD cursor = {0, 0};
    WORD attribute = 0;  // the attribute for new output
    UINT inputcp = 0, outputcp = 0;
    std::vector<fakecall> calls;

    // The keyboard: _getch takes the next code (blocking is simulated by
    // failing the test and answering 196, the quit code, when it runs dry).
    // _kbhit answers "nothing waiting" for its first kbhitidle polls; after
    // very many idlepolls on an empty queue it fails the test and gives 196.
    std::deque<int> keys;
    int kbhitidle = 0;
    int idlepolls = 0;
    int reads = 0;
    std::function<void(int)> onread;  // called before the read with number n, from 1

    std::string putout;  // what _putch wrote
    int sleeps = 0;
    unsigned sleptms = 0;

    // A fresh buffer of width x height cells, each fill character in attr,
    // which is also the current attribute; the cursor at (0, 0); no calls.
    void reset(int w, int h, WORD attr = 0x07, unsigned char fill = ' ');
    fakecell &at(int column, int line) { return cells[line * width + column]; }
    std::string line(int y) const;  // the characters of one line
    int count(const std::string &name) const;  // calls of that name
};

extern fakeconsole con;

// The handle GetStdHandle gives for standard output; any other is refused.
HANDLE fakeoutput(void);

#endif
