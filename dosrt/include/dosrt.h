// dosrt's own services for DOS programs: software interrupts with int86
// semantics, far memory, the interrupt flag and the DOS console calls.
#ifndef DOSRT_H
#define DOSRT_H

#ifdef __cplusplus
extern "C" {
#endif

// A register image for int86: the 16-bit words AX, BX, CX, DX, SI, DI and
// the carry flag (1 when the interrupt returned with the carry set), with
// byte views over the first four words, low byte first.
struct WORDREGS {
    unsigned short ax, bx, cx, dx, si, di, cflag;
};
struct BYTEREGS {
    unsigned char al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
    struct WORDREGS x;
    struct BYTEREGS h;
};

// Loads AX..DI from *in, executes the interrupt, stores AX..DI and the carry
// flag into *out (which may be in) and returns AX. The segment registers are
// those of the program and are kept. The interrupts the programs use, 10h
// (video), 15h (system services) and 21h (DOS), can be called; any other
// number calls nothing, copies *in to *out with the carry set and returns -1.
int int86(int intno, union REGS *in, union REGS *out);

// The word at seg:off, and a word stored there.
unsigned short peekw(unsigned short seg, unsigned short off);
void pokew(unsigned short seg, unsigned short off, unsigned short value);
// Copies n bytes from the program's own memory to seg:off.
void farcopy(unsigned short seg, unsigned short off, const void *src, unsigned short n);

// Interrupts off (cli) and on again (sti).
void disable(void);
void enable(void);

// DOS console: a key read without echo, blocking (08h; an extended key
// comes as 0, then its scan code on the next call); nonzero when a key is
// waiting (0Bh); a character written straight to the console (06h; 02h
// for character FFh, which 06h would take as a key read).
int dosgetch(void);
int doskbhit(void);
void dosputch(int c);

#ifdef __cplusplus
}
#endif

#endif
