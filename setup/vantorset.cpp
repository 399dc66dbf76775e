// vantorset: the setup calculator. Asks for a polynomial of order 2 to 7 with
// integer coefficients and a starting value of X, echoes the polynomial, and
// prints the backward differences d<order> .. d1 and the value T at X that the
// operator keys into the engine.
//
// One source for every build: POSIX, Win32, the web page and 16-bit DOS, in
// the common subset of C89 and C++ (the DOS build compiles it as C). The
// calls into the C library are kept to printf, scanf("%179s"), fflush(stdout)
// and fputs to stderr. Numbers are converted from the answer word here, not
// by the library, so that a number out of range for its variable can count
// as no number on every build. The plain integer of the order is 16 bits in
// the DOS build; the coefficients and X are int32, 32 bits on every build.
//
// The arithmetic of the report goes through the few operations below. They
// are plain double arithmetic on every build but DOS, where softx87.h does
// them in software on 16- and 32-bit integers as a maths coprocessor would:
// each sum and product at its working precision, rounded to double where
// the value is stored.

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

static void fromint(real *r, long n) { *r = (double)n; }                // r = n
static void addint(real *r, long n) { *r = *r + n; }                    // r = r + n
static void timesint(real *r, long c, real *x) { *r = c * *x; }        // r = c * x
static void step(real *r, long c, real *x) { *r = (*r + c) * *x; }      // r = (r + c) * x
static void minus(real *r, real *a, real *b) { *r = *a - *b; }         // r = a - b

// Whether *r has reached 2^53, from where doubles no longer hold every whole
// number.
static int huge(real *r)
{
    return *r >= 9007199254740992.0 || *r <= -9007199254740992.0;
}

// *r as a whole decimal number, negative ones with a leading minus.
static char *whole(real *r)
{
    static char text[400];
    snprintf(text, sizeof text, "%-.lf", *r);
    return text;
}
#endif

static plain order;
static int32 coef[8];
static int32 xstart;
static char answer[180];
static real diff[8][8]; // diff[0][7] is Y(X), printed as T
static int rounded;     // a value formed has reached 2^53

// Reads the next word of standard input into answer; a word longer than 179
// characters is cut there and its rest is the next word. The prompt is put on
// the screen first. Returns 0 at end of input.
static int readword(void)
{
    fflush(stdout);
    return scanf("%179s", answer) == 1;
}

// Converts the optional sign and decimal digits at the start of word into
// *number, as "%d" would, when the number lies within lo .. hi (lo < -9 and
// hi > 9). Returns 0, leaving *number as it was, for a word that does not
// begin with a number or whose number lies outside the range. The magnitude
// is gathered unsigned, so that lo itself is reached without overflow.
static int convert(const char *word, int32 lo, int32 hi, int32 *number)
{
    int negative = *word == '-';
    uint32 limit, sum = 0;
    if (*word == '-' || *word == '+')
        word++;
    if (*word < '0' || *word > '9')
        return 0;
    limit = negative ? 0 - (uint32)lo : (uint32)hi;
    for (; *word >= '0' && *word <= '9'; word++) {
        uint32 digit = (uint32)(*word - '0');
        if (sum > (limit - digit) / 10)
            return 0;
        sum = sum * 10 + digit;
    }
    *number = negative && sum ? -(int32)(sum - 1) - 1 : (int32)sum;
    return 1;
}

// Reads one answer and converts it into *number within lo .. hi; a word that
// is no number leaves *number unchanged. Returns 0 at end of input.
static int readnumber(int32 lo, int32 hi, int32 *number)
{
    if (!readword())
        return 0;
    convert(answer, lo, hi, number);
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
        if (!readnumber(PLAINMIN, PLAINMAX, &given))
            return 0;
        printf("\n");
    } while (given < 2 || given > 7);
    order = (plain)given;

    printf("Enter constant: ");
    if (!readnumber(INTMIN, INTMAX, &coef[0]))
        return 0;
    for (k = 1; k <= order; k++) {
        printf("Enter coefficient of %d%s order term: ", k, suffix(k));
        if (!readnumber(INTMIN, INTMAX, &coef[k]))
            return 0;
    }
    printf("\n");
    printf("\nY=");
    echo();

    printf("\nStarting value for X? ");
    if (!readnumber(INTMIN, INTMAX, &xstart))
        return 0;
    printf("\n");
    return 1;
}

// Notes a value formed that doubles may no longer hold exactly.
static void watch(real *v)
{
    if (huge(v))
        rounded = 1;
}

// *v = Y(*x) by Horner's rule over all eight coefficients, highest first.
static void horner(real *v, real *x, int32 *c)
{
    int k;
    timesint(v, c[7], x);
    watch(v);
    for (k = 6; k >= 1; k--) {
        step(v, c[k], x);
        watch(v);
    }
    addint(v, c[0]);
    watch(v);
}

// Fills row 0 of diff with Y at X-7 .. X and rows 1 to 7 with the backward
// differences; column 7 then holds the differences at X. The arguments are
// formed as reals, so the ends of the 32-bit range cannot overflow.
static void tabulate(void)
{
    real x;
    int i, r, c;
    fromint(&x, xstart);
    addint(&x, -7L);
    for (i = 0; i < 8; i++) {
        horner(&diff[0][i], &x, coef);
        addint(&x, 1L);
    }
    for (r = 1; r < 8; r++)
        for (c = 1; c < 8; c++) {
            minus(&diff[r][c], &diff[r - 1][c], &diff[r - 1][c - 1]);
            watch(&diff[r][c]);
        }
}

static void report(void)
{
    int n;
    for (n = order; n >= 1; n--)
        printf("d%d: %s\n", n, whole(&diff[n][7]));
    printf(" T: %s\n", whole(&diff[0][7]));
}

#if SETUP_OPTIONS
// setup/options.cpp: --help and --version; -1 when there is no argument.
int setupoptions(int argc, char **argv);

int main(int argc, char **argv)
{
    int status = setupoptions(argc, argv);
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
        return 1;
    }
    tabulate();
    report();
    if (rounded) {
        // After the report, on standard error, so that what standard output
        // carries stays the report alone.
        fflush(stdout);
        fputs("Warning: values reached 2^53 and were rounded, so these settings are not exact"
              " and the table will not be exact.\n", stderr);
    }
    return 0;
}
