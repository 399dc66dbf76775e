// The PC's text screen as an array of cells, for every port that has no
// BIOS of its own (the terminal, the web page, the tests' simulated PC): the
// six video functions of interrupt 10h carried out on 80x25 character and
// attribute cells, the background picture copied in, and code page 437 in
// Unicode for showing the characters.
//
// The port shows the cells. Every cell whose character or attribute a
// request really changed is marked in changed[][] and its line in
// linechanged[]; the port sends those cells to its screen before it waits and
// then calls cellsshown. A write that changes nothing marks nothing, so a
// turn costs only the cells it altered.
#ifndef VANTOR_CELLS_H
#define VANTOR_CELLS_H

#include "../platform.h"

enum { gridcolumns = 80, gridlines = 25 };

struct cellgrid {
    byte chars[gridlines][gridcolumns];
    byte attrs[gridlines][gridcolumns];
    byte changed[gridlines][gridcolumns];
    byte linechanged[gridlines];
    int curx, cury;  // the BIOS cursor; it may stand outside the grid
    int mode;        // what 0Fh answers: 3, 80-column colour text
    long offscreen;  // writes asked for with the cursor outside the grid
};

extern struct cellgrid grid;

// Every cell a space in attr, each marked changed; the cursor home, mode 3.
void cellsopen(int attr);

// One request of interrupt 10h on the cells (02h, 06h, 08h, 0Ah, 0Eh, 0Fh),
// with the semantics of the BIOS text mode. The reply gets only what the
// function answers. Other functions do nothing.
void cellvideo(const union vregs *request, union vregs *reply);

// The palmtop BIOS's answer to its identification request (interrupt 15h
// with AH = 4Dh, AL = D4h): "HP" in BH:BL and 01h in CH and CL, for a port
// that shows the palmtop layout. Any other request leaves the reply alone.
void answerhp95(const union vregs *request, union vregs *reply);

// The 2000 cells of the engine's picture, character and attribute.
void cellpicture(void);

// The port has shown every changed cell: the marks are cleared.
void cellsshown(void);

// Every cell marked changed, for a port that must send the whole screen
// again (its terminal was cleared or resized).
void cellstouched(void);

// The key code (as getkey gives it) of the menu command shown at (column,
// line) in the current layout, or 0 where no command stands: what a click or
// a tap on the menu line means. A command's marker cell belongs to it.
int menukey(int column, int line);

// The keyboard buffer (keys.cpp): keepkey keeps a key, its first code and,
// after a first code 0, its second; busy when it came while the engine was
// busy, turning, and not waiting for a key: such a key is kept only while
// fewer than 15 wait, every other as long as the buffer has room. It
// returns 1 when the key is kept, 0 when it is dropped. keysheld is the
// number of keys kept, keyroom whether one more fits, and takekey takes
// the oldest out: its first code, its second in *second (-1 where the first
// is not 0). Only takekey with a key held.
int keepkey(int first, int second, int busy);
int keysheld(void);
int keyroom(void);
int takekey(int *second);

// Code page 437: the Unicode character shown for a code 0..255, and the code
// of a typed Unicode character (-1 when the code page has none).
unsigned int unicodeof(int c);
int cp437of(unsigned int u);

#endif
