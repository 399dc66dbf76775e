// The Win32 calculator's one piece of its own: a console window that the
// program was started in (a double-click in Explorer) closes the moment the
// program ends, so there the report would vanish before it is read. When no
// other program shares the console, as a shell from which it was started
// would, it asks for a key first. From cmd, or with no console at all (a
// pipe), it ends at once.
#include <windows.h>

#include <conio.h>
#include <stdio.h>

void holdwindow(void)
{
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1)
        return;
    fputs("\nPress any key to close this window.", stderr);
    fflush(stderr);
    _getch();
}
