// The POSIX terminal port: the engine's PC screen, keyboard, bell and pause
// on a character terminal through ncursesw.
#ifndef VANTOR_TERMINAL_H
#define VANTOR_TERMINAL_H

#include <curses.h>

#include "../core.h"

#include "tables.h"

// A window of one cell that the keys are read through: reading from a pad
// refreshes nothing, and the screen is the port's own (screen.cpp).
extern WINDOW *pad;

int entryusable(void);   // before curses: 1 the entry addresses the cursor, 0 not, -1 unknown
void screenopen(int utf8);  // the capabilities, the key pad, the cells blank in 07h;
                           // characters in UTF-8, or else in the locale's own set
void showscreen(void);   // sends the cells that changed; only before a wait
void repaint(void);      // the whole screen again, after a resize or suspension
void showsmall(const char *text);  // one line in place of the screen, until a repaint
void screenclose(void);  // the terminal's own colours back, before endwin
void quithome(void);     // after endwin, the screen cleared where none is given back

#endif
