// The Win32 console port: the video adapter that carries out the engine's
// interrupt 10h requests with console calls, and the picture painter.
#ifndef VANTOR_CONSOLE_H
#define VANTOR_CONSOLE_H

#include "consys.h"

// The console's output screen buffer, taken once by consoleopen.
extern HANDLE conout;

// The console's input, taken by consoleopen as the run time takes it: the
// console itself, whatever standard input is.
void keyboardopen(void);

// The codes that _getch gives on Windows for one input event: 1 for a key
// with a character (the character in the input code page), 2 for a key that
// gives 0 or 224 and a second code, 0 for an event that is no key.
int eventcodes(const INPUT_RECORD *event, int codes[2]);

// Paints all 2000 cells of the background picture, two console calls a cell.
void paintpicture(void);

#endif
