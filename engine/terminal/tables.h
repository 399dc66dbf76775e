// The tables of the POSIX terminal port: the colours and the keys, which
// give typed characters their code page 437 codes through the cell screen's
// table. They need no terminal, so they are tested on their own.
#ifndef VANTOR_TABLES_H
#define VANTOR_TABLES_H

#include "../cells/cells.h"

// The curses colours that show the PC text attribute attr on a terminal of
// ncolours colours: foreground and background colour numbers (-1 for the
// terminal's own colours) and a 1 result when the foreground wants bold to
// look bright (terminals of only 8 colours).
int colourof(int attr, int ncolours, int *fg, int *bg);

// The PC keyboard codes of one key that curses reported: a function key
// (curses' key code, when function is set) or a typed character (Unicode).
// A key of the PC's extended set gives two codes, 0 and the second code; a
// character gives its code page 437 code; keys that have neither give none.
// Returns the number of codes stored in codes[0..1]. Function keys from F11
// on count by the numbering set last (xterm's until set).
int keycodes(int function, unsigned int key, int codes[2]);

// How the terminal numbers its shifted function keys: 0 as xterm does
// (Shift+F1..F10 are F13..F22), 1 as the VT220 does (F11..F20).
void keynumbering(int vt220);

// Once curses reads keys in keypad mode: the numbering learned from the
// terminal's entry, and the few key sequences that common terminals send
// unlisted defined.
void learnkeys(void);

// A character of code page 437 on a terminal whose character set is not
// UTF-8: for a shade, a line, a corner, a tee or the full block, the letter
// of the VT100's line drawing that draws it (as terminfo's acsc names them,
// single lines for double ones), with its plain ASCII form in *ascii; 0 for
// every other character.
int linedrawing(int c, char *ascii);

// Which layout a terminal of cols x lines gets: 0 when it is too small for
// either (below 40x16), 1 the palmtop's 40x16, 2 the PC's 80x25 (from 80x24,
// where its last line is not shown).
int layoutof(int cols, int lines);

#endif
