// VTEST.COM: a test-only DOS program that runs VANTOR.COM as its child
// under a script, so that a test can drive the engine with real timing and
// look at its screen.
//
// It reads SCRIPT.BIN from the current directory: items of three bytes,
//   'K' code 0     the next key code that DOS function 08h hands out
//   'S' 0 0        save the 4000 bytes of the text page to SNAPnn.BIN
//   'W' lo hi      hold the next key back until lo + 256 * hi ticks passed
//   'H' 0 0        answer the palmtop identification (int 15h AX=4DD4h)
//   'A' attr 0     give the cell under the cursor this attribute at start
//   'F' 0 0        from here on the disk is full: the engine's writes to
//                  files (function 40h, handles above 4) write nothing
//   'T' n 'w'      set the BIOS tick count n ticks before its low word wraps
//   'T' n 'm'      set it n ticks before midnight, and restart the count
//                  from 0 at midnight as a PC BIOS does (DOSBox lets it run
//                  on)
// and hooks int 21h: function 08h is served from the script, 0Bh reports a
// key waiting only once the script's pause before that key is over, and 06h
// with DL=7 (the bell) is counted and passed on. Snapshots and pauses are
// worked off when the engine next asks for a key or whether one is waiting,
// so a snapshot shows the screen as the engine left it. Every other call
// goes to DOS unchanged. When the script has no key left, F10 is fed for
// ever, so a faulty run still ends; the result file says so.
//
// After the child has ended, it saves the screen once more (the quit
// screen) and writes RESULT.TXT, one record a line:
//   exit N              the child's exit status, or "exec N" for a DOS error
//   key C ENTRY RETURN  each key handed out, with the tick counts at which
//                       the engine asked for it and at which it got it
//   snap N COL LINE M L each snapshot, with the cursor position and the
//                       video mode then (mode 7 is read from B000h), and
//                       the bytes that ENGINE.LOG held (0 if it is missing)
//   polls N             how often the engine asked whether a key waits
//   bells N             how often it rang the bell
//   exhausted           the script had run out of keys
#include <dosrt.h>

typedef unsigned short u16;
typedef unsigned long u32;

// Shared with the interrupt handlers below, hence C names.
extern "C" {
u16 old21[2];            // offset, segment of the original handlers
u16 old15[2];
u16 old1c[2];
u32 bells;
unsigned char diskfull;
u16 isrss;               // the interrupted program's stack
u32 isresp;
u32 execesp;             // our stack while the child runs
unsigned char isrstack[2048];
int serve21(int function);
void hook21(void);
void hook15(void);
void hook1c(void);
int runchild(const char *name, void *block);
}

// The interrupt handlers and the DOS program call, in 16-bit code of our
// own: g++ -m16 code calls them with 32-bit calls and returns.
asm(R"(
    .code16
    .text

# int 21h. Functions 08h and 0Bh run serve21 on a stack of our own with
# our segment in DS, ES and SS; every 32-bit register but AL is kept, since
# the engine keeps values in them across DOS calls. The bell (06h, DL=7) is
# counted, and a write (40h) may meet the full disk; all else goes to DOS.
    .globl hook21
hook21:
    cmpb $0x08, %ah
    je 1f
    cmpb $0x0b, %ah
    je 1f
    cmpb $0x40, %ah
    je 7f
    cmpb $0x06, %ah
    jne 2f
    cmpb $0x07, %dl
    jne 2f
    addl $1, %cs:bells
2:  ljmp *%cs:old21

1:  sti
    pushw %ds
    pushw %es
    pushal
    movw %ss, %cs:isrss
    movl %esp, %cs:isresp
    movw %cs, %bx
    movw %bx, %ss
    movl $isrstack+2048, %esp
    movw %bx, %ds
    movw %bx, %es
    movzbl %ah, %eax
    pushl %eax
    cld
    calll serve21
    movw %cs:isrss, %ss
    movl %cs:isresp, %esp
    movb %al, %ss:28(%esp)
    popal
    popw %es
    popw %ds
    iretw

# A full disk writes nothing and reports no error: AX=0, carry clear. Our
# own writes (snapshots, results) and those to handles 0..4 still go to DOS.
7:  cmpb $0, %cs:diskfull
    je 2b
    cmpw $4, %bx
    jbe 2b
    pushw %bp
    movw %sp, %bp
    pushw %ax
    movw %cs, %ax
    cmpw %ax, 4(%bp)
    popw %ax
    je 8f
    xorw %ax, %ax
    andw $0xfffe, 6(%bp)
    popw %bp
    iretw
8:  popw %bp
    jmp 2b

# int 15h AX=4DD4h: the palmtop's answer, BH='H' BL='P' CH=1 CL=1, carry
# clear in the flags that the return restores.
    .globl hook15
hook15:
    cmpw $0x4dd4, %ax
    jne 3f
    movw $0x4850, %bx
    movw $0x0101, %cx
    pushw %bp
    movw %sp, %bp
    andw $0xfffe, 6(%bp)
    popw %bp
    iretw
3:  ljmp *%cs:old15

# int 1Ch, run by the timer interrupt after each tick: at the count of 24
# hours (1800B0h) back to 0, with the BIOS's midnight flag at 0040:0070.
    .globl hook1c
hook1c:
    pushw %ds
    pushw $0x40
    popw %ds
    cmpw $0x18, 0x6e
    jb 5f
    ja 6f
    cmpw $0xb0, 0x6c
    jb 5f
6:  movw $0, 0x6c
    movw $0, 0x6e
    movb $1, 0x70
5:  popw %ds
    ljmp *%cs:old1c

# runchild(name, parameter block): DOS EXEC. DOS may change every register
# on the way back, so the stack comes back from memory. Returns 0, or the
# DOS error code.
    .globl runchild
runchild:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %ds
    pushw %es
    movl %esp, %cs:execesp
    movl 24(%esp), %edx
    movl 28(%esp), %ebx
    pushw %ds
    popw %es
    movw $0x4b00, %ax
    int $0x21
    movw %cs, %bx
    movw %bx, %ss
    movl %cs:execesp, %esp
    jc 4f
    xorl %eax, %eax
4:  movzwl %ax, %eax
    popw %es
    popw %ds
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl

    .code16gcc
)");

static u16 ourseg(void)
{
    u16 seg;
    asm("movw %%cs, %0" : "=r"(seg));
    return seg;
}

static u32 ticks(void)
{
    disable();
    u32 low = peekw(0x40, 0x6c);
    u32 high = peekw(0x40, 0x6e);
    enable();
    return high << 16 | low;
}

// Ticks from a to b; the BIOS count restarts at midnight after 1800B0h.
static u32 since(u32 a, u32 b) { return b >= a ? b - a : b + 0x1800b0 - a; }

static int dos(int ax, int bx, int cx, const void *dx, union REGS *out)
{
    union REGS in;
    in.x.ax = ax;
    in.x.bx = bx;
    in.x.cx = cx;
    in.x.dx = (u16)(unsigned long)dx;
    in.x.si = in.x.di = in.x.cflag = 0;
    int86(0x21, &in, out);
    return out->x.cflag ? -1 : out->x.ax;
}

static int video(int ax, int bx, int cx, union REGS *out)
{
    union REGS in;
    in.x.ax = ax;
    in.x.bx = bx;
    in.x.cx = cx;
    in.x.dx = in.x.si = in.x.di = in.x.cflag = 0;
    return int86(0x10, &in, out);
}

// A file that cannot be written is missing afterwards, which the test sees.
static void writefile(const char *name, const void *data, int n)
{
    union REGS r;
    int h = dos(0x3c00, 0, 0, name, &r);
    if (h >= 0) {
        dos(0x4000, h, n, data, &r);
        dos(0x3e00, h, 0, 0, &r);
    }
}

enum { maxitems = 2000, maxkeys = 1000, maxsnaps = 40 };
static unsigned char script[3 * maxitems];
static int scriptlen, pos;
static int waiting;
static u32 waitstart;
static int fedhalf;
static int exhausted;
static u32 polls;
static int nkeys;
static unsigned char keycode[maxkeys];
static u32 keyentry[maxkeys], keyreturn[maxkeys];
static int nsnaps;
static unsigned char snapcol[maxsnaps], snapline[maxsnaps], snapmode[maxsnaps];
static u32 snaplog[maxsnaps];
static u16 page[2000];

// The size of a file as another program's writes have left it.
static u32 filesize(const char *name)
{
    union REGS r;
    int h = dos(0x3d00, 0, 0, name, &r);
    if (h < 0)
        return 0;
    u32 size = 0;
    if (dos(0x4202, h, 0, 0, &r) >= 0)
        size = (u32)r.x.dx << 16 | r.x.ax;
    dos(0x3e00, h, 0, 0, &r);
    return size;
}

static void snapshot(void)
{
    if (nsnaps == maxsnaps)
        return;
    union REGS r;
    int mode = video(0x0f00, 0, 0, &r) & 0xff;
    u16 seg = mode == 7 ? 0xb000 : 0xb800;
    for (int i = 0; i < 2000; i++)
        page[i] = peekw(seg, 2 * i);
    video(0x0300, 0, 0, &r);
    snapcol[nsnaps] = r.h.dl;
    snapline[nsnaps] = r.h.dh;
    snapmode[nsnaps] = mode;
    snaplog[nsnaps] = filesize("ENGINE.LOG");
    char name[] = "SNAP00.BIN";
    name[4] = '0' + nsnaps / 10;
    name[5] = '0' + nsnaps % 10;
    writefile(name, page, sizeof page);
    nsnaps++;
}

// Works through the script up to its next key: takes the snapshots met on
// the way and holds at a pause until its ticks have passed. Returns 1 when
// a key is ready (at the end of the script, the fed F10).
static int keyready(void)
{
    for (; pos < scriptlen; pos += 3) {
        unsigned char *item = script + pos;
        if (item[0] == 'K')
            return 1;
        if (item[0] == 'S') {
            snapshot();
        } else if (item[0] == 'F') {
            diskfull = 1;
        } else if (item[0] == 'W') {
            u32 now = ticks();
            if (!waiting) {
                waiting = 1;
                waitstart = now;
            }
            if (since(waitstart, now) < (u32)(item[1] | item[2] << 8))
                return 0;
            waiting = 0;
        }
    }
    return 1;
}

static int takekey(void)
{
    if (pos < scriptlen) {
        pos += 3;
        return script[pos - 2];
    }
    exhausted = 1;
    fedhalf = !fedhalf;
    return fedhalf ? 0 : 0x44;
}

extern "C" int serve21(int function)
{
    if (function == 0x0b) {
        polls++;
        return keyready() ? 0xff : 0;
    }
    u32 entry = ticks();
    while (!keyready())
        ;
    int code = takekey();
    if (nkeys < maxkeys) {
        keycode[nkeys] = code;
        keyentry[nkeys] = entry;
        keyreturn[nkeys] = ticks();
        nkeys++;
    }
    return code;
}

static void loadscript(void)
{
    union REGS r;
    int h = dos(0x3d00, 0, 0, "SCRIPT.BIN", &r);
    if (h < 0)
        return;
    int n = dos(0x3f00, h, sizeof script, script, &r);
    dos(0x3e00, h, 0, 0, &r);
    scriptlen = n < 0 ? 0 : n - n % 3;
}

static const unsigned char *scriptitem(unsigned char op)
{
    for (int i = 0; i < scriptlen; i += 3)
        if (script[i] == op)
            return script + i;
    return 0;
}

static void setticks(u32 count)
{
    disable();
    pokew(0x40, 0x6c, (u16)count);
    pokew(0x40, 0x6e, (u16)(count >> 16));
    enable();
}

static void setvector(int n, void (*handler)(void), u16 *old)
{
    disable();
    old[0] = peekw(0, 4 * n);
    old[1] = peekw(0, 4 * n + 2);
    pokew(0, 4 * n, (u16)(unsigned long)handler);
    pokew(0, 4 * n + 2, ourseg());
    enable();
}

static void restorevector(int n, const u16 *old)
{
    disable();
    pokew(0, 4 * n, old[0]);
    pokew(0, 4 * n + 2, old[1]);
    enable();
}

static char out[16 * maxkeys + 40 * maxsnaps + 100];
static int outlen;

static void put(const char *s)
{
    while (*s && outlen < (int)sizeof out)
        out[outlen++] = *s++;
}

static void putnum(u32 n)
{
    char digits[12];
    int i = 0;
    do
        digits[i++] = '0' + n % 10;
    while (n /= 10);
    char text[2] = {0, 0};
    while (i) {
        text[0] = digits[--i];
        put(text);
    }
}

static void record(const char *name, u32 n)
{
    put(name);
    put(" ");
    putnum(n);
}

struct execblock {
    u16 env;
    u16 tail[2], fcb1[2], fcb2[2];
};

int main()
{
    loadscript();
    union REGS r;
    const unsigned char *item = scriptitem('A');
    if (item) {
        int c = video(0x0800, 0, 0, &r) & 0xff;
        video(0x0900 | c, item[1], 1, &r);
    }
    item = scriptitem('T');
    int midnight = item && item[2] == 'm';
    if (midnight)
        setvector(0x1c, hook1c, old1c);
    if (item)
        setticks((midnight ? 0x1800b0 : 0x10000) - item[1]);
    int palmtop = scriptitem('H') != 0;

    // A .COM program owns all memory; keep one 64K segment for ourselves
    // (our stack sits at its top) and give the rest to the child.
    dos(0x4a00, 0x1000, 0, 0, &r);

    static const char tail[] = "\0\r";
    u16 seg = ourseg();
    struct execblock block = {
        0,
        {(u16)(unsigned long)tail, seg},
        {0x5c, seg},
        {0x6c, seg},
    };
    setvector(0x21, hook21, old21);
    if (palmtop)
        setvector(0x15, hook15, old15);
    int error = runchild("VANTOR.COM", &block);
    restorevector(0x21, old21);
    if (palmtop)
        restorevector(0x15, old15);
    if (midnight)
        restorevector(0x1c, old1c);

    snapshot();
    if (error)
        record("exec", error);
    else {
        dos(0x4d00, 0, 0, 0, &r);  // leaves the carry flag undefined
        record("exit", r.h.al);
    }
    put("\r\n");
    for (int i = 0; i < nkeys; i++) {
        record("key", keycode[i]);
        record("", keyentry[i]);
        record("", keyreturn[i]);
        put("\r\n");
    }
    for (int i = 0; i < nsnaps; i++) {
        record("snap", i);
        record("", snapcol[i]);
        record("", snapline[i]);
        record("", snapmode[i]);
        record("", snaplog[i]);
        put("\r\n");
    }
    record("polls", polls);
    put("\r\n");
    record("bells", bells);
    put("\r\n");
    if (exhausted)
        put("exhausted\r\n");
    writefile("RESULT.TXT", out, outlen);
    return 0;
}
