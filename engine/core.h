// What the engine core offers its ports, and nothing more: the program's
// entry, the command keys, the picture to show, the layout chosen at start,
// the place of its menu line and of each command's cells on it, the layout
// chosen again for a screen that changed size, the settings and the log's
// name that a command line gives, and closing the log on a way out that is
// not the quit key. The core keeps the rest of its state to itself
// (engine.h); a port includes this header, which brings platform.h along.
#ifndef VANTOR_CORE_H
#define VANTOR_CORE_H

#include "platform.h"

// The command keys as getkey gives them: a key that comes as 0 and a second
// code is that code with bit 80h set (F1, 0 and 59, is 187). A typed
// character whose code equals a command's acts as that command. A key
// service with PORT_ARROW224 gives the cursor-block arrows as keyprefix224
// and a second code.
enum {
    keyf1 = 187, keyf2, keyf3, keyf4, keyf5, keyf6, keyf7, keyf8, keyf9, keyf10,
    keyup = 200, keyleft = 203, keyright = 205, keydown = 208, keyshiftf5 = 216,
    keyprefix224 = 224
};

// Start-up, the main loop and the quit screen; returns the exit status.
int engine(void);

// The 80x25 background picture of the PC layout: character in the low byte,
// attribute in the second byte of each cell; cell i stands at column i % 80,
// line i / 80. It is made before showpicture is called.
extern word picture[2000];

// 1 when start-up chose the palmtop's 40x16 layout, 0 for the PC's 80x25;
// and the screen line of that layout's menu.
int palmtoplayout(void);
int menuline(void);
// The key of the index-th command on that menu line, counted from 0 at the
// left, with the first and last columns of the cells that stand for it (its
// text and, after SET, RUN, LOG and BELL, the marker cell); 0 past the last.
int menuspan(int index, int *first, int *last);

// For a port whose screen has changed size, where the engine waits for a
// key: the layout chosen again by the palmtop identification, as at start,
// and the whole screen drawn in it with the engine's state carried on.
void relayout(void);

// A calculator's report for the engine to start with, given before engine()
// one character at a time, as the port reads its file: start-up keys its
// rows in and leaves the engine in RUN mode at turn 0. reportend, after
// the last character, returns 0 when the report is taken, else why not in
// words ("line 3: the value of d2 is not a whole number").
void reportchar(int c);
const char *reportend(void);

// The log's file name, ENGINE.LOG unless a port names another before
// engine(); the port's logopen opens logname().
void namelog(const char *name);
const char *logname(void);

// ENGINE.LOG closed if it is open, and the log off: for a port that ends the
// program other than by the quit key. Every line is already in the file.
void closelog(void);

#endif
