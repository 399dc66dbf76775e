// The rest of the Win32 port: console set-up, the keyboard, the bell and the
// pause between the steps of a turn.
#include "../engine.h"
#include "console.h"

// Input and output in code page 437, so the box drawing and the typed
// characters are the PC's. The code pages are left so at exit.
void consoleopen(void)
{
    SetConsoleCP(437);
    SetConsoleOutputCP(437);
    conout = GetStdHandle(STD_OUTPUT_HANDLE);
}

void consoleclose(void)
{
}

// Some run times hand characters of 128 and above back sign-extended; the
// key code is the byte alone.
int readkey(void)
{
    return _getch() & 0xFF;
}

int keywaiting(void)
{
    return _kbhit() != 0;
}

void ringbell(void)
{
    _putch(7);
}

void waitticks(void)
{
    Sleep(100);
}
