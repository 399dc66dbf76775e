// VTEST.COM: a test-only DOS program that runs VANTOR.COM as its child
// under a script, so that a test can drive the engine with real timing and
// look at its screen. The child gets VTEST's own command tail: VTEST /S X
// runs VANTOR /S X.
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
//
// 8086 code compiled as C by bcc: the handlers, the child's EXEC and the
// accesses outside our segment are in hooks.s, the DOS calls, the BIOS
// requests and the tick count go through the engine's own calls.s.

#include "../../engine/platform.h"

typedef unsigned long u32;

// calls.s, with videocall and readticks of platform.h. DX is an offset in
// our data segment, so a pointer is handed over.
int doscall(int ax, int bx, int cx, const void *dx);

// hooks.s, with what its handlers share with the C code.
void hookvector(int n);
void unhookvector(int n);
int runchild(const char *name);
void setticks(long count);
void copyin(unsigned segment, void *to, unsigned bytes);
long fileend(int handle);
int exitcode(void);
int serve21(int function);
u32 bells;
unsigned char diskfull;

// Ticks from a to b; the BIOS count restarts at midnight after 1800B0h.
static u32 since(u32 a, u32 b)
{
    return b >= a ? b - a : b + 0x1800b0L - a;
}

static union vregs request, reply;

// A BIOS video request; returns AX, the rest is left in reply.
static int video(int ax, int bx, int cx)
{
    request.x.ax = ax;
    request.x.bx = bx;
    request.x.cx = cx;
    request.x.dx = request.x.si = request.x.di = request.x.cflag = 0;
    return videocall(0x10, &request, &reply);
}

// A file that cannot be written is missing afterwards, which the test sees.
static void writefile(const char *name, const void *data, int n)
{
    int h = doscall(0x3c00, 0, 0, name);
    if (h != -1) {
        doscall(0x4000, h, n, data);
        doscall(0x3e00, h, 0, 0);
    }
}

#define maxitems 2000
#define maxkeys 1000
#define maxsnaps 40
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
static word page[2000];
static char snapname[] = "SNAP00.BIN";

// The size of a file as another program's writes have left it.
static u32 filesize(const char *name)
{
    long size;
    int h = doscall(0x3d00, 0, 0, name);
    if (h == -1)
        return 0;
    size = fileend(h);
    doscall(0x3e00, h, 0, 0);
    return size < 0 ? 0 : (u32)size;
}

static void snapshot(void)
{
    int mode;
    if (nsnaps == maxsnaps)
        return;
    mode = video(0x0f00, 0, 0) & 0xff;
    copyin(mode == 7 ? 0xb000 : 0xb800, page, sizeof page);
    video(0x0300, 0, 0);
    snapcol[nsnaps] = reply.h.dl;
    snapline[nsnaps] = reply.h.dh;
    snapmode[nsnaps] = mode;
    snaplog[nsnaps] = filesize("ENGINE.LOG");
    snapname[4] = '0' + nsnaps / 10;
    snapname[5] = '0' + nsnaps % 10;
    writefile(snapname, page, sizeof page);
    nsnaps++;
}

// Works through the script up to its next key: takes the snapshots met on
// the way and holds at a pause until its ticks have passed. Returns 1 when
// a key is ready (at the end of the script, the fed F10).
static int keyready(void)
{
    unsigned char *item;
    u32 now;
    for (; pos < scriptlen; pos += 3) {
        item = script + pos;
        if (item[0] == 'K')
            return 1;
        if (item[0] == 'S') {
            snapshot();
        } else if (item[0] == 'F') {
            diskfull = 1;
        } else if (item[0] == 'W') {
            now = (u32)readticks();
            if (!waiting) {
                waiting = 1;
                waitstart = now;
            }
            if (since(waitstart, now) < (u32)(item[1] | (unsigned)item[2] << 8))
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

// Run by hook21 for functions 08h and 0Bh; the result goes back in AL.
int serve21(int function)
{
    u32 entry;
    int code;
    if (function == 0x0b) {
        polls++;
        return keyready() ? 0xff : 0;
    }
    entry = (u32)readticks();
    while (!keyready())
        ;
    code = takekey();
    if (nkeys < maxkeys) {
        keycode[nkeys] = code;
        keyentry[nkeys] = entry;
        keyreturn[nkeys] = (u32)readticks();
        nkeys++;
    }
    return code;
}

static void loadscript(void)
{
    int n;
    int h = doscall(0x3d00, 0, 0, "SCRIPT.BIN");
    if (h == -1)
        return;
    n = doscall(0x3f00, h, sizeof script, script);
    doscall(0x3e00, h, 0, 0);
    scriptlen = n == -1 ? 0 : n - n % 3;
}

static const unsigned char *scriptitem(int op)
{
    int i;
    for (i = 0; i < scriptlen; i += 3)
        if (script[i] == op)
            return script + i;
    return 0;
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
        digits[i++] = '0' + (int)(n % 10);
    while (n /= 10);
    while (i && outlen < (int)sizeof out)
        out[outlen++] = digits[--i];
}

// A name, a blank and a number. bcc -ansi pushes an argument as the type it
// has, not as the parameter's, so every caller hands over a u32.
static void record(const char *name, u32 n)
{
    put(name);
    put(" ");
    putnum(n);
}

// Runs the child with the hooks the script asks for.
static int runhooked(void)
{
    const unsigned char *item;
    int midnight, palmtop, error, c;
    item = scriptitem('A');
    if (item) {
        c = video(0x0800, 0, 0) & 0xff;
        video(0x0900 | c, item[1], 1);
    }
    item = scriptitem('T');
    midnight = item && item[2] == 'm';
    if (midnight)
        hookvector(0x1c);
    if (item)
        setticks((midnight ? 0x1800b0L : 0x10000L) - item[1]);
    palmtop = scriptitem('H') != 0;

    // bcc's start-up has already given DOS back all memory beyond our
    // data segment, so the child has the rest.

    hookvector(0x21);
    if (palmtop)
        hookvector(0x15);
    error = runchild("VANTOR.COM");
    unhookvector(0x21);
    if (palmtop)
        unhookvector(0x15);
    if (midnight)
        unhookvector(0x1c);
    return error;
}

static void report(int error)
{
    int i;
    if (error)
        record("exec", (u32)error);
    else
        record("exit", (u32)exitcode());
    put("\r\n");
    for (i = 0; i < nkeys; i++) {
        record("key", (u32)keycode[i]);
        record("", keyentry[i]);
        record("", keyreturn[i]);
        put("\r\n");
    }
    for (i = 0; i < nsnaps; i++) {
        record("snap", (u32)i);
        record("", (u32)snapcol[i]);
        record("", (u32)snapline[i]);
        record("", (u32)snapmode[i]);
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
}

int main(void)
{
    int error;
    loadscript();
    error = runhooked();
    snapshot();
    report(error);
    return 0;
}
