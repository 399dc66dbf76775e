// A stand-in for the Win32 console calls that the console port makes, for
// the host unit tests: the same names and types, carried out on a simulated
// console (tests/console/fakeconsole.h) written from the documented
// behaviour of each call. The test build puts this folder on the include
// path where the Win32 build puts the system's headers.
#ifndef VANTOR_CONSYS_H
#define VANTOR_CONSYS_H

typedef void *HANDLE;
typedef int BOOL;
typedef char CHAR;
typedef short SHORT;
typedef unsigned short WORD;
typedef unsigned int DWORD;  // 32 bits, as on Windows
typedef unsigned int UINT;
typedef DWORD *LPDWORD;

struct COORD {
    SHORT X;
    SHORT Y;
};

struct SMALL_RECT {
    SHORT Left;
    SHORT Top;
    SHORT Right;
    SHORT Bottom;
};

struct CONSOLE_SCREEN_BUFFER_INFO {
    COORD dwSize;
    COORD dwCursorPosition;
    WORD wAttributes;
    SMALL_RECT srWindow;
    COORD dwMaximumWindowSize;
};
typedef CONSOLE_SCREEN_BUFFER_INFO *PCONSOLE_SCREEN_BUFFER_INFO;

#define STD_OUTPUT_HANDLE ((DWORD)-11)

HANDLE GetStdHandle(DWORD which);
BOOL SetConsoleCP(UINT codepage);
BOOL SetConsoleOutputCP(UINT codepage);
BOOL SetConsoleCursorPosition(HANDLE console, COORD at);
BOOL GetConsoleScreenBufferInfo(HANDLE console, PCONSOLE_SCREEN_BUFFER_INFO info);
BOOL FillConsoleOutputCharacterA(HANDLE console, CHAR c, DWORD count, COORD start, LPDWORD written);
BOOL FillConsoleOutputAttribute(HANDLE console, WORD attr, DWORD count, COORD start, LPDWORD written);
void Sleep(DWORD milliseconds);

int _getch(void);
int _kbhit(void);
int _putch(int c);

#endif
