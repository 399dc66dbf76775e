// vantorset: the setup calculator. Asks for a polynomial of order 2 to 7 with
// integer coefficients and a starting value of X, echoes the polynomial, and
// prints the backward differences d<order> .. d1 and the value T at X that the
// operator keys into the engine.
//
// One source for every build: POSIX, Win32, the web page and 16-bit DOS, in
// the common subset of C89 and C++ (the DOS build compiles it as C). The
// calls into the C library are kept to printf, sprintf, getchar,
// fflush(stdout) and fputs to stderr. Answers are read byte by byte and
// numbers converted from the answer word here, not by the library, so that
// a number out of range for its variable can count as no number on every
// build, and an answer not taken as written, a NUL in it included, can be
// noted on standard error. The plain integer of the order is 16 bits in the
// DOS build; the coefficients and X are int32, 32 bits on every build.
//
// The arithmetic of the report goes through the few operations below. They
// are plain double arithmetic on every build but DOS, where softx87.h does
// them in software on 16- and 32-bit integers as a maths coprocessor would:
// each sum and product at its working precision, rounded to double where
// the value is stored. Either way each operation sets inexact when its
// result was rounded, which the warning after the report tells when a
// printed setting depends on that result. The exact report (decimal.h)
// computes in decimal digits instead, as the engine adds.

#include <limits.h>
#include <stdio.h>

#if INT_MAX >= 2147483647
typedef int int32;
typedef unsigned int uint32;
#else
typedef long int32;
typedef unsigned long uint32;
#endif

// The limits are long constants, and so are the other whole numbers handed
// to a long or int32 parameter: bcc passes each argument as its own type,
// prototype or not.
#if defined PORT_INT16 && PORT_INT16
typedef short plain;
#else
typedef int plain;
#endif
#define PLAINMAX (sizeof(plain) == 2 ? 32767L : 2147483647L)
#define PLAINMIN (-PLAINMAX - 1)

#define INTMIN (-2147483647L - 1)
#define INTMAX 2147483647L

#if defined PORT_SOFTX87 && PORT_SOFTX87
#include "softx87.h"
#else
typedef double real;

static int inexact; // 1 once an operation has rounded its result

// a + b, with inexact set when the sum was rounded: the rounding error,
// found exactly by the sum's error-free transformation (two more sums and
// three differences, each rounded to nearest as written), is not zero.
static double sum(double a, double b)
{
    double s = a + b, bb = s - a;
    if ((a - (s - bb)) + (b - bb) != 0)
        inexact = 1;
    return s;
}

// *high + *low = a, each half with at most 26 significant bits, so that the
// product of two halves is a double exactly.
static void halves(double a, double *high, double *low)
{
    double t = 134217729.0 * a; // 2^27 + 1
    *high = t - (t - a);
    *low = a - *high;
}

// a * b, with inexact set when the product was rounded: the product of the
// halves, less the rounded product, gives its rounding error exactly.
static double product(double a, double b)
{
    double p = a * b, ah, al, bh, bl;
    halves(a, &ah, &al);
    halves(b, &bh, &bl);
    if (al * bl - (((p - ah * bh) - al * bh) - ah * bl) != 0)
        inexact = 1;
    return p;
}

static void fromint(real *r, long n) { *r = (double)n; }                      // r = n
static void addint(real *r, long n) { *r = sum(*r, (double)n); }              // r = r + n
static void timesint(real *r, long c, real *x) { *r = product((double)c, *x); } // r = c * x
static void step(real *r, long c, real *x) { *r = product(sum(*r, (double)c), *x); } // r = (r + c) * x
static void minus(real *r, real *a, real *b) { *r = sum(*a, -*b); }            // r = a - b

// *r as a whole decimal number, negative ones with a leading minus.
static char *whole(real *r)
{
    static char text[400];
    snprintf(text, sizeof text, "%-.lf", *r);
    return text;
}
#endif

#include "decimal.h"

static plain order;
static int32 coef[8];
static int32 xstart;
static char answer[180];   // the answer word, which may hold a NUL
static int answerlength;   // its length
static real diff[8][8];    // diff[0][7] is Y(X), printed as T
static char rounded[8][8]; // 1 where forming the cell of diff rounded
static int ended;          // the input has ended at a Ctrl+Z
static int exact;          // 1 for the exact report
static exactrow settings[8]; // the exact report: settings[r] the r-th difference at X, [0] Y(X)
static int lengths[8];     // digits of each printed setting's value

// Bytes read ahead that belong to the next word, the next one last: the
// start of a character cut at the end of a long word, and the byte after.
static int ahead[4];
static int aheadcount;

static int nextbyte(void)
{
    return aheadcount ? ahead[--aheadcount] : getchar();
}

// White space as "%s" skips it in the C locale.
static int iswhite(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

#define FOLLOWS(c) (((c) & 0xC0) == 0x80) // a UTF-8 byte after a character's first
#define LEADS(c) (((c) & 0xC0) == 0xC0)   // the first of a character of several bytes

// Ends a word of 179 bytes before next, the byte that follows it: where
// next continues a UTF-8 character, at that character's first byte (at
// most three bytes back), so that both parts stay whole characters. What is
// cut off is read again as the start of the next word.
static void cutword(int next)
{
    int start = answerlength;
    ahead[aheadcount++] = next;
    if (!FOLLOWS(next))
        return;
    while (start > answerlength - 2 && FOLLOWS((unsigned char)answer[start - 1]))
        start--;
    if (!LEADS((unsigned char)answer[start - 1]))
        return; // no UTF-8 character: cut where the buffer ends
    for (start--; answerlength > start;)
        ahead[aheadcount++] = (unsigned char)answer[--answerlength];
}

// Reads the next word of standard input into answer; a word longer than 179
// bytes is cut there (or where the character that it cuts begins) and its
// rest is the next word. The prompt is put on the screen first. Returns 0 at
// end of input. On DOS, Ctrl+Z (which F6 also types) ends the input, as for
// every DOS program: what stands before it is the last word.
static int readword(void)
{
    int c;
    fflush(stdout);
    if (ended)
        return 0;
    do
        c = nextbyte();
    while (c != EOF && iswhite(c));
    answerlength = 0;
    for (; c != EOF && !iswhite(c); c = nextbyte()) {
#if defined PORT_CTRLZ && PORT_CTRLZ
        if (c == 26) {
            ended = 1;
            break;
        }
#endif
        if (answerlength == 179) {
            cutword(c);
            break;
        }
        answer[answerlength++] = (char)c;
    }
    answer[answerlength] = 0;
    return answerlength > 0;
}

// How convert found a word.
#define NONUMBER 0 // it does not begin with a number
#define WRITTEN 1  // it is a number and nothing else
#define LEADING 2  // it begins with a number, followed by other characters
#define TOOBIG 3   // it begins with a number outside the range

// Converts the optional sign and decimal digits at the start of word, of
// length bytes (a NUL among them is a character like any other), into
// *number, as "%d" would, when the number lies within lo .. hi (lo < -9 and
// hi > 9); otherwise (NONUMBER, TOOBIG) *number is left as it was. The
// magnitude is gathered unsigned, so that lo itself is reached without
// overflow.
static int convert(const char *word, int length, int32 lo, int32 hi, int32 *number)
{
    const char *end = word + length;
    int negative = *word == '-';
    uint32 limit, total = 0;
    if (*word == '-' || *word == '+')
        word++;
    if (*word < '0' || *word > '9')
        return NONUMBER;
    limit = negative ? 0 - (uint32)lo : (uint32)hi;
    for (; *word >= '0' && *word <= '9'; word++) {
        uint32 digit = (uint32)(*word - '0');
        if (total > (limit - digit) / 10)
            return TOOBIG;
        total = total * 10 + digit;
    }
    *number = negative && total ? -(int32)(total - 1) - 1 : (int32)total;
    return word < end ? LEADING : WRITTEN;
}

#define SHOWN 20 // characters of an answer that a note shows

static char noteline[100]; // the note being put together, and its length
static int notelength;

static void add(const char *text)
{
    while (*text)
        noteline[notelength++] = *text++;
    noteline[notelength] = 0;
}

static void addnumber(long n)
{
    char digits[16];
    sprintf(digits, "%ld", n);
    add(digits);
}

// Adds the first length characters of word, at most SHOWN of them, in
// double quotes where quotes is 1; a longer word is cut, with "..." after
// it. A control character shows as '?', so that a stray key's escape
// sequence cannot move the cursor, and the cut never splits a UTF-8
// character.
static void addword(const char *word, int length, int quotes)
{
    int n = length;
    if (n > SHOWN)
        for (n = SHOWN; n > SHOWN - 3 && ((unsigned char)word[n] & 0xC0) == 0x80; n--)
            ;
    if (quotes)
        add("\"");
    for (; n > 0; n--, word++)
        noteline[notelength++] = (unsigned char)*word < 32 || *word == 127 ? '?' : *word;
    noteline[notelength] = 0;
    if (quotes)
        add("\"");
    if (length > SHOWN)
        add("...");
}

// Writes one line on standard error for an answer not taken as written,
// which convert found to be of kind and turned into number. The order
// (isorder 1) counts only from 2 to 7; every other answer is read once, so
// one that is no number is taken as the value it started with.
static void tell(int kind, int32 number, int isorder)
{
    int length = answerlength, digits = 0;
    if (answer[0] == '-' || answer[0] == '+')
        digits++;
    while (answer[digits] >= '0' && answer[digits] <= '9')
        digits++;
    notelength = 0;
    add("Note: ");
    if (isorder && kind != NONUMBER && (kind == TOOBIG || number < 2 || number > 7)) {
        add("the order must be 2 to 7");
    } else if (kind == NONUMBER && isorder) {
        addword(answer, length, 1);
        add(" is not a number; the order must be 2 to 7");
    } else if (kind == NONUMBER) {
        addword(answer, length, 1);
        add(" is not a number; taken as ");
        addnumber(number);
    } else if (kind == TOOBIG) {
        addword(answer, digits, 0);
        add(" does not fit in 32 bits; taken as ");
        addnumber(number);
    } else if (kind == LEADING) {
        addword(answer, length, 1);
        add(" read as ");
        addnumber(number);
    } else {
        return;
    }
    add("\n");
    fflush(stdout);
    fputs(noteline, stderr);
}

// Reads one answer and converts it into *number within lo .. hi, noting an
// answer not taken as written; isorder is 1 for the order. Returns 0 at end
// of input.
static int readnumber(int32 lo, int32 hi, int32 *number, int isorder)
{
    int kind;
    if (!readword())
        return 0;
    kind = convert(answer, answerlength, lo, hi, number);
    tell(kind, *number, isorder);
    return 1;
}

static const char *suffix(int k)
{
    return k == 1 ? "st" : k == 2 ? "nd" : k == 3 ? "rd" : "th";
}

// Writes the polynomial from the leading term down to the constant. Only a
// leading term that is printed goes without its sign.
static void echo(void)
{
    int k;
    for (k = order; k >= 1; k--) {
        long c = coef[k];
        int leading = k == order;
        if (c == 0)
            continue;
        if (c == -1)
            printf("-");
        else if (c != 1)
            printf(leading ? "%ld*" : "%+ld*", c);
        else if (!leading)
            printf("+");
        if (k >= 2)
            printf("X^%d", k);
        else
            printf("X");
    }
    printf("%+ld\n", (long)coef[0]);
}

// Returns 0 when standard input ends before the dialogue is complete.
static int dialogue(void)
{
    int32 given = 0; // the order read so far, kept while answers are no number
    int k;
    do {
        printf("Enter order of polynomial (2-7)? ");
        if (!readnumber(PLAINMIN, PLAINMAX, &given, 1))
            return 0;
        printf("\n");
    } while (given < 2 || given > 7);
    order = (plain)given;

    printf("Enter constant: ");
    if (!readnumber(INTMIN, INTMAX, &coef[0], 0))
        return 0;
    for (k = 1; k <= order; k++) {
        printf("Enter coefficient of %d%s order term: ", k, suffix(k));
        if (!readnumber(INTMIN, INTMAX, &coef[k], 0))
            return 0;
    }
    printf("\n");
    printf("\nY=");
    echo();

    printf("\nStarting value for X? ");
    if (!readnumber(INTMIN, INTMAX, &xstart, 0))
        return 0;
    printf("\n");
    return 1;
}

// *v = Y(*x) by Horner's rule over all eight coefficients, highest first.
static void horner(real *v, real *x, int32 *c)
{
    int k;
    timesint(v, c[7], x);
    for (k = 6; k >= 1; k--)
        step(v, c[k], x);
    addint(v, c[0]);
}

// Fills row 0 of diff with Y at X-7 .. X and rows 1 to 7 with the backward
// differences; column 7 then holds the differences at X. Each argument is
// formed from X as a real, so the ends of the 32-bit range cannot overflow.
// rounded tells for each cell whether forming it rounded: for row 0 any
// operation of Horner's rule, for the others the difference.
static void tabulate(void)
{
    real x;
    int i, r, c;
    for (i = 0; i < 8; i++) {
        inexact = 0;
        fromint(&x, xstart);
        addint(&x, (long)(i - 7));
        horner(&diff[0][i], &x, coef);
        rounded[0][i] = (char)inexact;
    }
    for (r = 1; r < 8; r++)
        for (c = 1; c < 8; c++) {
            inexact = 0;
            minus(&diff[r][c], &diff[r - 1][c], &diff[r - 1][c - 1]);
            rounded[r][c] = (char)inexact;
        }
}

// Whether a cell that a printed setting depends on was rounded. The
// difference in row r, column c takes the cells of row r - 1 in columns c - 1
// and c, so d<n> depends on the cells of row r from column 7 - n + r on, and
// every setting on those of d<order>.
static int roundedsettings(void)
{
    int r, c;
    for (r = 0; r <= order; r++)
        for (c = 7 - order + r; c < 8; c++)
            if (rounded[r][c])
                return 1;
    return 0;
}

// The exact report's settings: Y at X-7 .. X by Horner's rule in decimal,
// then the backward differences at X, each row of differences formed in
// place from the one before.
static void tabulateexact(void)
{
    static exactrow values[8], x, c;
    int i, k, r;
    for (i = 0; i < 8; i++) {
        exactrow *v = &values[i];
        setexact(&x, xstart);
        setexact(&c, (long)(i - 7));
        addexact(&x, &x, &c);
        setexact(v, coef[7]);
        mulexact(v, v, &x);
        for (k = 6; k >= 1; k--) {
            setexact(&c, coef[k]);
            addexact(v, v, &c);
            mulexact(v, v, &x);
        }
        setexact(&c, coef[0]);
        addexact(v, v, &c);
    }
    settings[0] = values[7];
    for (r = 1; r < 8; r++) {
        for (i = 7; i >= r; i--)
            subexact(&values[i], &values[i], &values[i - 1]);
        settings[r] = values[7];
    }
}

// Setting r (d<r>, or T for 0) as printed, with lengths[r] set to its number
// of digits: of the true value in the exact report, of the double otherwise.
static char *setting(int r)
{
    char *text, *at;
    if (exact)
        return exacttext(&settings[r], &lengths[r]);
    text = whole(&diff[r][7]);
    for (at = text; *at; at++)
        ;
    lengths[r] = (int)(at - text) - (*text == '-');
    return text;
}

static void report(void)
{
    int n;
    for (n = order; n >= 1; n--)
        printf("d%d: %s\n", n, setting(n));
    printf(" T: %s\n", setting(0));
}

// After the report, on standard error, a note for each setting longer than
// the engine's rows: in the exact report what the engine holds of it, and
// once what that makes of the table.
static void notelong(void)
{
    int r, long31 = 0;
    for (r = order; r >= 0; r--) {
        if (lengths[r] <= ENGINEPLACES)
            continue;
        long31 = 1;
        notelength = 0;
        add("Note: ");
        if (r) {
            add("d");
            addnumber((long)r);
        } else {
            add("T");
        }
        add(" has ");
        addnumber((long)lengths[r]);
        add(exact ? " digits; the engine holds it modulo 10^31, as printed here.\n"
                  : " digits, more than the engine's 31.\n");
        fflush(stdout);
        fputs(noteline, stderr);
    }
    if (exact && long31)
        fputs("Note: the table is exact modulo 10^31: each T is the last 31 digits of Y (in\n"
              "ten's complement where Y is negative), and Y itself only where Y fits in 31.\n",
              stderr);
}

#if SETUP_OPTIONS
// setup/options.cpp, or setup/dos/options.cpp: the command line. Returns
// the status to exit with at once, or -1 for the dialogue to run, with
// *exact 1 for the exact report.
int setupoptions(int argc, char **argv, int *exact);
#endif

#if SETUP_HOLD
// setup/win32/hold.cpp: in a console window of its own, which closes when
// the program ends, waits for a key.
void holdwindow(void);
#else
#define holdwindow()
#endif

// Ends the program with status, standard output written out first.
static int finish(int status)
{
    fflush(stdout);
    holdwindow();
    return status;
}

#if SETUP_OPTIONS
int main(int argc, char **argv)
{
    int status = setupoptions(argc, argv, &exact);
    if (status >= 0)
        return status;
#else
int main()
{
#endif
    if (!dialogue()) {
        printf("\n");
        fflush(stdout);
        fputs("Input ended before every answer was given.\n", stderr);
        return finish(1);
    }
    if (exact)
        tabulateexact();
    else
        tabulate();
    report();
    notelong();
    if (!exact && roundedsettings()) {
        // After the report, on standard error, so that what standard output
        // carries stays the report alone.
        fflush(stdout);
        fputs("Warning: values beyond 2^53 were rounded, so these settings are not exact\n"
              "and the table will not be exact.\n", stderr);
    }
    return finish(0);
}
