// The Win32 calculator's one piece of its own: a console window that the
// program was started in (a double-click in Explorer) closes the moment the
// program ends, so there the report would vanish before it is read. When no
// other program shares the console, as a shell from which it was started
// would, and the console has a title, which Windows gives a console it
// makes for a program (the program's path, or its shortcut's name), it asks
// for a key first, and ends the line after it. From cmd, from a terminal
// whose console Wine lends the program (no other program in it, but no
// title either, and the terminal stays when the program ends), or with no
// console at all (a pipe), it ends at once.
#include <windows.h>

#include <conio.h>
#include <stdio.h>

void holdwindow(void)
{
    DWORD processes[2];
    char title[MAX_PATH];
    if (GetConsoleProcessList(processes, 2) != 1 || GetConsoleTitleA(title, sizeof title) == 0)
        return;
    fputs("\nPress any key to close this window.", stderr);
    fflush(stderr);
    _getch();
    fputs("\n", stderr);
}
