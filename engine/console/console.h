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

// Paints all 2000 cells of the background picture, in one console call.
void paintpicture(void);

#endif
