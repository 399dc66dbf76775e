// RTCHECK.COM: dosrt checked from inside DOS. Run with standard input from a
// file that starts with the bytes "Q", 0, ";" and then the text
// "  word 42\r\n"; it prints "ok NAME" or "FAIL NAME" for each check, then
// some exact whole numbers that the test compares with its own arithmetic,
// and last "checks passed: N of M" without a line end (exit must flush it).
#include <dosrt.h>
#include <stdio.h>
#include <string.h>

static int checks, passed;

static void check(const char *name, int good)
{
    checks++;
    passed += good != 0;
    printf("%s %s\n", good ? "ok" : "FAIL", name);
}

// Dynamic initialisation, which the start-up code must run.
static int startvalue(void)
{
    return 1234;
}
static int initialised = startvalue();

// Far beyond the file image, where memory holds whatever was there before.
static unsigned char cleared[8000];

static unsigned short dataseg(void)
{
    unsigned short seg;
    asm("movw %%ds, %0" : "=r"(seg));
    return seg;
}

// The whole file as bytes.
static int readall(const char *name, char *buf, int size)
{
    FILE *f = fopen(name, "rb");
    if (!f)
        return -1;
    int n = 0, c;
    while (n < size && (c = fgetc(f)) != EOF)
        buf[n++] = (char)c;
    fclose(f);
    return n;
}

static void startup(void)
{
    check("constructors run", initialised == 1234);
    int zero = 1;
    for (unsigned i = 0; i < sizeof cleared; i++)
        zero &= cleared[i] == 0;
    check("bss cleared", zero);
    unsigned esp;
    asm("movl %%esp, %0" : "=r"(esp));
    check("stack pointer high word clear", esp >> 16 == 0);
}

// Standard input is a file here: the DOS key read takes its bytes.
static void keys(void)
{
    int a = dosgetch(), b = dosgetch(), c = dosgetch();
    check("dosgetch reads key bytes", a == 'Q' && b == 0 && c == ';');
    char word[8];
    int n = 0;
    check("scanf after dosgetch", scanf("%7s %d", word, &n) == 2 && !strcmp(word, "word") && n == 42);
    check("scanf at end of input", scanf("%7s", word) == EOF && feof(stdin));
}

static void registers(void)
{
    union REGS r;
    r.x.ax = 0x3d00;  // open a file that is not there
    r.x.dx = (unsigned short)(unsigned)"NOSUCH.FIL";
    r.x.bx = 0x1111;
    r.x.si = 0x2222;
    r.x.di = 0x3333;
    int ax = int86(0x21, &r, &r);
    check("int86 carry and error code", r.x.cflag == 1 && ax == 2 && r.x.ax == 2);
    check("int86 keeps registers", r.x.bx == 0x1111 && r.x.si == 0x2222 && r.x.di == 0x3333);

    union REGS in, out;
    in.x.ax = 0x0f00;  // video mode
    in.x.bx = 0xff00;
    int86(0x10, &in, &out);
    check("int86 10h: text mode 3, 80 columns, page 0",
          out.h.al == 3 && out.h.ah == 80 && out.h.bh == 0);

    in.x.ax = 0x4dd4;  // not a palmtop: carry set, BX and CX as they were
    in.x.bx = 0xabcd;
    in.x.cx = 0x1234;
    int86(0x15, &in, &out);
    check("int86 15h answers as a PC", out.x.cflag == 1 && out.x.bx == 0xabcd && out.x.cx == 0x1234);

    in.x.ax = 0x1234;
    out.x.cflag = 0;
    check("int86 refuses other interrupts", int86(0x60, &in, &out) == -1 && out.x.cflag == 1 &&
                                                out.x.ax == 0x1234);
}

static void farmemory(void)
{
    static unsigned short target[4];
    unsigned short ds = dataseg();
    pokew(ds, (unsigned short)(unsigned)&target[1], 0xbeef);
    check("pokew", target[1] == 0xbeef && target[0] == 0 && target[2] == 0);
    target[2] = 0x5a5a;
    check("peekw", peekw(ds, (unsigned short)(unsigned)&target[2]) == 0x5a5a);

    const char text[] = "farcopy";
    char copy[sizeof text] = {0};
    farcopy(ds, (unsigned short)(unsigned)copy, text, sizeof text);
    check("farcopy", !memcmp(copy, text, sizeof text));
    unsigned short cells[2] = {0x1f41, 0x2e42};
    farcopy(0xb800, 3998, cells, 2);
    check("farcopy to video memory", peekw(0xb800, 3998) == 0x1f41 && peekw(0xb800, 4000) != 0x2e42);

    disable();
    unsigned start = peekw(0x40, 0x6c);
    enable();
    long spins = 0;
    while (peekw(0x40, 0x6c) == start && spins < 50000000)
        spins++;
    check("tick count advances", peekw(0x40, 0x6c) != start);
}

static void files(void)
{
    char buf[64];
    FILE *f = fopen("T.TXT", "w");
    check("fopen w", f != 0);
    check("fputs returns", fputs("a\nb\n", f) >= 0);
    check("fclose", fclose(f) == 0);
    check("text mode writes CR LF", readall("T.TXT", buf, 64) == 6 && !memcmp(buf, "a\r\nb\r\n", 6));

    f = fopen("T.TXT", "a");
    check("fopen a on a file", f != 0);
    fputs("c\n", f);
    fclose(f);
    check("a appends", readall("T.TXT", buf, 64) == 9 && !memcmp(buf, "a\r\nb\r\nc\r\n", 9));

    f = fopen("NEW.TXT", "a");
    check("fopen a creates", f != 0);
    check("fwrite", fwrite("xy\n", 1, 3, f) == 3);
    fclose(f);
    check("binary content", readall("NEW.TXT", buf, 64) == 4 && !memcmp(buf, "xy\r\n", 4));

    f = fopen("B.BIN", "wb");
    fputs("\n\n", f);
    fclose(f);
    check("binary mode keeps LF", readall("B.BIN", buf, 64) == 2);

    f = fopen("R.TXT", "wb");
    fputs("x\r\ny\rz\n\x1a" "after", f);
    fclose(f);
    f = fopen("R.TXT", "r");
    int n = 0, c;
    while ((c = fgetc(f)) != EOF && n < 64)
        buf[n++] = (char)c;
    check("text mode reads CR LF as LF, ends at Ctrl+Z",
          n == 6 && !memcmp(buf, "x\ny\rz\n", 6) && feof(f) && !ferror(f));
    fclose(f);

    f = fopen("R.TXT", "r");
    check("fgets", fgets(buf, 64, f) == buf && !strcmp(buf, "x\n"));
    check("ungetc", ungetc('q', f) == 'q' && fgetc(f) == 'q' && fgetc(f) == 'y');
    check("writing a read stream fails", fputc('w', f) == EOF && ferror(f));
    fclose(f);

    check("fopen r of a missing file", fopen("NOSUCH.FIL", "r") == 0);
    check("fopen of a missing folder", fopen("NODIR\\X.TXT", "a") == 0);
    check("fopen r+ is refused", fopen("T.TXT", "r+") == 0);

    FILE *open[5];
    int opened = 0;
    for (int i = 0; i < 5; i++)
        opened += (open[i] = fopen("T.TXT", "r")) != 0;
    check("four streams at once", opened == 4 && open[4] == 0);
    for (int i = 0; i < 4; i++)
        fclose(open[i]);
    check("streams come back", (f = fopen("T.TXT", "r")) != 0);
    fclose(f);
}

// Standard error, turned onto a file (DOS cannot redirect it from the
// shell), writes at once, unbuffered: nothing is flushed before the close.
static void errors(void)
{
    union REGS r;
    r.x.ax = 0x3c00;
    r.x.cx = 0;
    r.x.dx = (unsigned short)(unsigned)"E.TXT";
    int handle = int86(0x21, &r, &r);
    r.x.ax = 0x4600;  // handle 2 becomes a copy of the file's
    r.x.bx = (unsigned short)handle;
    r.x.cx = 2;
    int86(0x21, &r, &r);
    check("stderr onto a file", r.x.cflag == 0);
    r.x.ax = 0x3e00;
    r.x.bx = (unsigned short)handle;
    int86(0x21, &r, &r);
    fputs("to stderr\n", stderr);
    fprintf(stderr, "%d", 2);
    r.x.ax = 0x3e00;  // DOSBox's own file buffers reach the file at the close
    r.x.bx = 2;
    int86(0x21, &r, &r);
    char buf[32];
    check("stderr is unbuffered, text mode",
          readall("E.TXT", buf, 32) == 12 && !memcmp(buf, "to stderr\r\n2", 12));
}

static void strings(void)
{
    char buf[16];
    check("snprintf cuts and counts", snprintf(buf, 5, "%d", 123456) == 6 && !strcmp(buf, "1234"));
    check("sprintf", sprintf(buf, "%+d|%-4s|", 7, "ab") == 8 && !strcmp(buf, "+7|ab  |"));
    short h = 0;
    int i = 0;
    check("sscanf", sscanf("3rd -70000", "%hd%*s %d", &h, &i) == 2 && h == 3 && i == -70000);
    char a[] = "abcdef";
    memmove(a + 1, a, 4);
    check("memmove overlapping", !strcmp(a, "aabcdf"));
    memmove(a, a + 2, 4);
    check("memmove back", !strcmp(a, "bcdfdf"));
    check("strchr", strchr(a, 'd') == a + 2 && strchr(a, 0) == a + 6 && !strchr(a, 'z'));
}

// Values computed on the x87 at run time; the test knows their digits.
static void numbers(void)
{
    double p = 3;
    for (int i = 0; i < 200; i++)
        p *= 2;
    double q = -1;
    for (int i = 0; i < 18; i++)
        q *= 7;
    for (int i = 0; i < 100; i++)
        q *= 2;
    printf("3*2^200 = %-.lf\n", p);
    printf("-7^18*2^100 = %.0f\n", q);
    printf("1/3 = %.20f\n", 1.0 / 3);
}

int main()
{
    startup();
    keys();
    registers();
    farmemory();
    files();
    errors();
    strings();
    numbers();
    printf("checks passed: %d of %d", passed, checks);
    return passed == checks ? 0 : 1;
}
