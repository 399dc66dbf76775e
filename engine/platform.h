// Everything a port gives the engine, and nothing else.
//
// A port is one folder beside this file (dos/, console/, terminal/, web/) or
// the simulated PC of the tests. It implements every function declared here;
// the engine's own files include no system header at all. A port with no
// BIOS of its own carries out the video requests on the shared cell screen
// of cells/.
//
// Two facts are settled when a port is built, by macros on the compiler's
// command line, so that the engine keeps one source:
//   PORT_INT16     the plain integer of this build is 16 bits (DOS): the turn
//                  counter and the register image use 16-bit words.
//   PORT_ARROW224  the key service reports the cursor-block arrows with a
//                  first code 224 (Win32): the main loop has the arrow path.
#ifndef VANTOR_PLATFORM_H
#define VANTOR_PLATFORM_H

#ifndef PORT_INT16
#define PORT_INT16 0
#endif
#ifndef PORT_ARROW224
#define PORT_ARROW224 0
#endif

typedef unsigned char byte;

// A signed 32-bit integer on every build: bcc's int is 16 bits and its long
// 32; gcc's int is 32 bits, while its long is 64 bits on POSIX.
#ifdef __BCC__
typedef long int32;
#else
typedef int int32;
#endif

#if PORT_INT16
// The plain integer of a 16-bit build. The compiler's own int may be wider
// (the host's 32-bit int when the tests run the DOS widths), so the width is
// spelled out.
typedef short plain;
typedef unsigned short word;

// The register image of a 16-bit build's videocall (engine/dos/calls.s):
// the words AX, BX, CX, DX, SI, DI and the carry flag, with byte views over
// the first four, low byte first.
union vregs {
    struct { word ax, bx, cx, dx, si, di, cflag; } x;
    struct { byte al, ah, bl, bh, cl, ch, dl, dh; } h;
};
#else
typedef int plain;
typedef unsigned int word;

// Eight 32-bit words in the order EDI, ESI, EBP, reserved, EBX, EDX, ECX,
// EAX. The byte registers are the first and second bytes of EBX, EDX, ECX
// and EAX. The word fields carry the 16-bit names so that the engine writes
// the same field names in every build; cx is the whole 32-bit ECX.
union vregs {
    struct { word di, si, bp, reserved, bx, dx, cx, ax; } x;
    struct {
        byte skip[16];
        byte bl, bh, bx2, bx3;
        byte dl, dh, dx2, dx3;
        byte cl, ch, cx2, cx3;
        byte al, ah, ax2, ax3;
    } h;
};
#endif

// The engine fills a request through both members of union vregs (AH and
// AL as h.ah and h.al, CX as x.cx), and a port reads each field through
// whichever member names it, so a member other than the one last written is
// read. That is defined in C; in C++ it is an extension that GCC and Clang
// give, and every build of the engine relies on it.

// The widths checked when compiling: an array of negative size is an error
// in every C and C++ compiler.
typedef char int32check[sizeof(int32) == 4 ? 1 : -1];
typedef char plaincheck[sizeof(plain) == (PORT_INT16 ? 2 : 4) ? 1 : -1];
typedef char wordcheck[sizeof(word) == sizeof(plain) ? 1 : -1];

// One BIOS-style request: interrupt 10h (video) or 15h (the palmtop
// identification). The engine always passes &inregs and &outregs and never
// looks at the result.
int videocall(int interrupt, union vregs *request, union vregs *reply);

// Console set-up before anything else, and its undoing after the quit screen.
void consoleopen(void);
void consoleclose(void);

// The keyboard: one code read without echo, blocking (an extended key comes
// as a first code 0, or 224 where PORT_ARROW224, then a second code); and
// whether a key is waiting, without reading it.
int readkey(void);
int keywaiting(void);

// Character 7 to the console: the bell. Not a video request.
void ringbell(void);

// One pause between the steps of a turn. A port that pauses on the BIOS
// tick count gives readticks instead, the count at 0040:006C read with
// interrupts off, and links the engine's tick pause (engine/ticks.cpp).
void waitticks(void);
int32 readticks(void);

// Shows the 80x25 background picture in the PC layout. mode is the video
// mode that the get-video-mode request answered; a port that copies into
// video memory chooses the segment by it, others may ignore it.
void showpicture(int mode);

// ENGINE.LOG, in the current directory: a buffered stream opened for
// appending, created if missing. logopen returns 0 when the file cannot be
// opened. logwrite writes the text and a CR LF line end (on every build, so a
// log is the same file everywhere) and pushes the line to the file at once;
// it returns 0 when the line could not be written.
struct logstream;
struct logstream *logopen(void);
int logwrite(struct logstream *stream, const char *text);
void logclose(struct logstream *stream);

#endif
