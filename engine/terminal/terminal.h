// The POSIX terminal port: the engine's PC screen, keyboard, bell and pause
// on a character terminal through ncursesw.
#ifndef VANTOR_TERMINAL_H
#define VANTOR_TERMINAL_H

// curses has a beep of its own; the engine's is renamed while its header is
// read, and the port never calls it.
#define beep enginebeep
#include "../engine.h"
#undef beep

#include <curses.h>

#include "tables.h"

// The PC's text screen, 80x25 cells, in a pad of its own: a terminal resize
// leaves the pad whole, and the terminal shows its top left part. Keys are
// read through it as well, since reading from a pad refreshes nothing.
extern WINDOW *pad;

void screenopen(void);  // the pad, blank with attribute 07h
void showscreen(void);  // sends the cells that changed; only before a wait
void repaint(void);     // the whole screen again, after a resize

#endif
