// Software interrupts, far memory, the interrupt flag and the DOS console.
#include <dosrt.h>

// int takes its number as an immediate, so each interrupt is its own
// instruction. BP and ES are kept for the compiler (some BIOSes lose BP in
// the scroll calls), and the direction flag is cleared again afterwards.
#define DOSRT_INT(n) \
    case n: \
        asm volatile("pushl %%ebp\n\tpushw %%es\n\tint $" #n "\n\tpopw %%es\n\tpopl %%ebp\n\tcld" \
                     : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "+S"(si), "+D"(di), "=@ccc"(carry) \
                     : \
                     : "memory"); \
        break;

extern "C" int int86(int intno, union REGS *in, union REGS *out)
{
    unsigned short ax = in->x.ax, bx = in->x.bx, cx = in->x.cx, dx = in->x.dx;
    unsigned short si = in->x.si, di = in->x.di;
    bool carry = true;
    switch (intno) {
        DOSRT_INT(0x10)
        DOSRT_INT(0x15)
        DOSRT_INT(0x21)
    default:
        *out = *in;
        out->x.cflag = 1;
        return -1;
    }
    out->x.ax = ax;
    out->x.bx = bx;
    out->x.cx = cx;
    out->x.dx = dx;
    out->x.si = si;
    out->x.di = di;
    out->x.cflag = carry;
    return ax;
}

// FS is free in the compiler's code, so it serves as the far segment.
extern "C" unsigned short peekw(unsigned short seg, unsigned short off)
{
    unsigned short value;
    asm volatile("movw %1, %%fs\n\tmovw %%fs:(%2), %0"
                 : "=r"(value)
                 : "rm"(seg), "r"((unsigned)off)
                 : "memory");
    return value;
}

extern "C" void pokew(unsigned short seg, unsigned short off, unsigned short value)
{
    asm volatile("movw %0, %%fs\n\tmovw %1, %%fs:(%2)"
                 :
                 : "rm"(seg), "r"(value), "r"((unsigned)off)
                 : "memory");
}

extern "C" void farcopy(unsigned short seg, unsigned short off, const void *src, unsigned short n)
{
    unsigned to = off, from = (unsigned)src, count = n;
    asm volatile("pushw %%es\n\tmovw %3, %%es\n\trep movsb\n\tpopw %%es"
                 : "+D"(to), "+S"(from), "+c"(count)
                 : "r"(seg)
                 : "memory");
}

extern "C" void disable(void)
{
    asm volatile("cli" ::: "memory");
}

extern "C" void enable(void)
{
    asm volatile("sti" ::: "memory");
}

static int dos(int ah, int dl)
{
    union REGS r = {};
    r.h.ah = (unsigned char)ah;
    r.h.dl = (unsigned char)dl;
    int86(0x21, &r, &r);
    return r.h.al;
}

extern "C" int dosgetch(void)
{
    return dos(0x08, 0);
}

extern "C" int doskbhit(void)
{
    return dos(0x0b, 0) != 0;
}

// 06h takes DL = FFh as a request to read a key, so that one character
// goes out through 02h.
extern "C" void dosputch(int c)
{
    dos((c & 0xff) == 0xff ? 0x02 : 0x06, c);
}
