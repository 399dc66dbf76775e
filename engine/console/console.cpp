// The rest of the Win32 port: console set-up, the bell and the pause between
// the steps of a turn.
#include "../core.h"
#include "console.h"

// Input and output in code page 437, so the box drawing and the typed
// characters are the PC's. The code pages are left so at exit.
void consoleopen(void)
{
    SetConsoleCP(437);
    SetConsoleOutputCP(437);
    conout = GetStdHandle(STD_OUTPUT_HANDLE);
    keyboardopen();
}

void consoleclose(void)
{
}

void ringbell(void)
{
    _putch(7);
}

void waitticks(void)
{
    Sleep(100);
}
