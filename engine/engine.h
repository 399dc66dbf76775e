// The engine program's chief header: the digit rows, the engine state, the
// video request records and every operation of the mechanism, the operator
// console and the display, for the core's own files and the tests. Ports
// include core.h, the part of it that is theirs; the engine itself sees the
// platform only through platform.h.
#ifndef VANTOR_ENGINE_H
#define VANTOR_ENGINE_H

#include "core.h"

// Digit rows: row 0 is the 7th difference .. row 6 the 1st, row 7 the
// tabular value T. Characters 0..30 are the digits of places 1..31 (place 31
// the units), character 31 is 0. Values are read modulo 10^31, negatives as
// ten's complements.
extern char rows[8][32];
extern const char labels[9];  // "7654321T"

// Engine state: static storage, all zero before start-up.
extern plain setmode;  // 1 = SET mode, 0 = RUN mode
extern plain bellon;   // 1 = the carry bell sounds
extern plain logon;    // 1 = ENGINE.LOG is open and written every turn
extern struct logstream *logfile;
extern plain hp95;     // 1 = palmtop layout (40x16), 0 = PC layout (80x25)
extern plain xorigin;  // column of the row labels
extern plain yorigin;  // line of row 0
extern plain currow;   // operator cursor row, 0..7
extern plain curplace; // operator cursor place, 1..31
extern plain turns;    // the turn counter

// The video request and its reply, for the whole run.
extern union vregs inregs;
extern union vregs outregs;

// The background picture (core.h) painted, before it is first shown.
void makepicture(void);

// Digit rows and decimal arithmetic.
void enterdigit(int c);
void clearrow(int k);
void clearall(void);
void negaterow(int k);
void addrow(int k);

// The engine turn and continuous running.
void turn(void);
void runloop(void);

// The log.
void togglelog(void);
void logline(void);

// A report given before start (core.h): its rows keyed in, RUN mode.
void keyreport(void);

// The operator console.
int getkey(void);
int ishp95(void);
void cursorup(void);
void cursordown(void);
void cursorleft(void);
void cursorright(void);
void resetcursor(void);

// Video primitives and the bell.
void setcursor(int column, int line);
void putchars(int c, int count);
void puttty(int c);
void putstr(const char *text);
void gotogrid(int row, int place);
void backtogrid(void);       // the cursor where gotogrid last put it
void clearwindow(int attr);  // the whole screen to spaces in attr
int readattr(void);          // the attribute under the cursor
int videomode(void);
void beep(void);

// Drawing.
void clearscreen(void);
void drawscreen(void);
void drawrows(void);
void drawrow(int row);
void drawmenu(void);
void drawmessage(const char *text);  // at the message place of the layout
void drawcount(void);                // the turn counter at its place
void redrawscreen(void);             // the whole screen, the state as it is
int counterline(void);               // the line of the turn counter

#endif
