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
typedef unsigned short WCHAR;  // 16 bits, as on Windows
typedef const char *LPCSTR;
typedef struct SECURITY_ATTRIBUTES *LPSECURITY_ATTRIBUTES;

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

// One cell of a block written to the screen buffer: its character (the A
// calls read AsciiChar) and its attribute.
struct CHAR_INFO {
    union {
        WCHAR UnicodeChar;
        CHAR AsciiChar;
    } Char;
    WORD Attributes;
};
typedef SMALL_RECT *PSMALL_RECT;

struct CONSOLE_SCREEN_BUFFER_INFO {
    COORD dwSize;
    COORD dwCursorPosition;
    WORD wAttributes;
    SMALL_RECT srWindow;
    COORD dwMaximumWindowSize;
};
typedef CONSOLE_SCREEN_BUFFER_INFO *PCONSOLE_SCREEN_BUFFER_INFO;

// One key pressed or released: the key's virtual key code and scan code,
// its character in the input code page (0 for a key without one), and the
// state of the modifier keys and of the key itself (ENHANCED_KEY: a key of
// the cursor block or another key that the keypad duplicates).
struct KEY_EVENT_RECORD {
    BOOL bKeyDown;
    WORD wRepeatCount;
    WORD wVirtualKeyCode;
    WORD wVirtualScanCode;
    union {
        WCHAR UnicodeChar;
        CHAR AsciiChar;
    } uChar;
    DWORD dwControlKeyState;
};

// One console input event; only key events carry anything the port reads.
struct INPUT_RECORD {
    WORD EventType;
    union {
        KEY_EVENT_RECORD KeyEvent;
    } Event;
};
typedef INPUT_RECORD *PINPUT_RECORD;

#define KEY_EVENT 0x0001
#define MOUSE_EVENT 0x0002
#define FOCUS_EVENT 0x0010

#define RIGHT_ALT_PRESSED 0x0001
#define LEFT_ALT_PRESSED 0x0002
#define RIGHT_CTRL_PRESSED 0x0004
#define LEFT_CTRL_PRESSED 0x0008
#define SHIFT_PRESSED 0x0010
#define NUMLOCK_ON 0x0020
#define ENHANCED_KEY 0x0100

#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define CONSOLE_TEXTMODE_BUFFER 1u
#define CTRL_C_EVENT 0u
#define CTRL_BREAK_EVENT 1u
#define WINAPI
#define TRUE 1
#define FALSE 0
#define INVALID_HANDLE_VALUE ((HANDLE)(long)-1)
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define OPEN_EXISTING 3u

HANDLE GetStdHandle(DWORD which);
BOOL SetConsoleCP(UINT codepage);
BOOL SetConsoleOutputCP(UINT codepage);
BOOL SetConsoleCursorPosition(HANDLE console, COORD at);
BOOL GetConsoleScreenBufferInfo(HANDLE console, PCONSOLE_SCREEN_BUFFER_INFO info);
BOOL FillConsoleOutputCharacterA(HANDLE console, CHAR c, DWORD count, COORD start, LPDWORD written);
BOOL FillConsoleOutputAttribute(HANDLE console, WORD attr, DWORD count, COORD start, LPDWORD written);
// A block of cells, size wide and high, written from its cell at from into
// the rectangle *region of the screen buffer (corners included); the
// rectangle is cut to the buffer and to what the block holds past from, and
// *region is set to the cells written.
BOOL WriteConsoleOutputA(HANDLE console, const CHAR_INFO *cells, COORD size, COORD from, PSMALL_RECT region);
void Sleep(DWORD milliseconds);

// Screen buffers: a new one made, the one the console shows chosen, a
// buffer's size and its window (the part of it the console shows) set, its
// attribute for new output set; a handle closed.
HANDLE CreateConsoleScreenBuffer(DWORD access, DWORD share, const SECURITY_ATTRIBUTES *security, DWORD flags,
                                 void *data);
BOOL SetConsoleActiveScreenBuffer(HANDLE console);
BOOL SetConsoleScreenBufferSize(HANDLE console, COORD size);
BOOL SetConsoleWindowInfo(HANDLE console, BOOL absolute, const SMALL_RECT *window);
BOOL SetConsoleTextAttribute(HANDLE console, WORD attr);
BOOL CloseHandle(HANDLE handle);

// The handler of Ctrl+C, Ctrl+Break and the console's closing; FALSE passes
// the event on to the next handler, in the end the system's, which ends the
// program.
typedef BOOL (*PHANDLER_ROUTINE)(DWORD event);
BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add);

// The console opened by name: CONIN$, its input, or CONOUT$, the screen
// buffer it shows at the time. The input's mode, and its queue of events,
// read one by one or looked at without taking them.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD creation,
                   DWORD flags, HANDLE model);
BOOL GetConsoleMode(HANDLE console, LPDWORD mode);
BOOL SetConsoleMode(HANDLE console, DWORD mode);
BOOL ReadConsoleInputA(HANDLE console, PINPUT_RECORD events, DWORD length, LPDWORD read);
BOOL PeekConsoleInputA(HANDLE console, PINPUT_RECORD events, DWORD length, LPDWORD read);

int _putch(int c);

#endif
