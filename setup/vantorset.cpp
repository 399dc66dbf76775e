// vantorset: the setup calculator. Asks for a polynomial of order 2 to 7 with
// integer coefficients and a starting value of X, echoes the polynomial, and
// prints the backward differences d<order> .. d1 and the value T at X that the
// operator keys into the engine.
//
// One source for every build: POSIX, Win32 and 16-bit DOS. The DOS build
// links a small run time of its own, so the calls into the C library are kept
// to printf, scanf("%179s"), fflush(stdout) and fputs to stderr. Numbers are
// converted from the answer word here, not by the library, so that a number
// out of range for its variable can count as no number on every build.
// int is 32 bits on every build (gcc keeps it so even with -m16); the plain
// integer of the order is 16 bits in the DOS build.

#include <stdio.h>

#if defined PORT_INT16 && PORT_INT16
typedef short plain;
#define PLAINMIN (-32767 - 1)
#define PLAINMAX 32767
#else
typedef int plain;
#define PLAINMIN (-2147483647 - 1)
#define PLAINMAX 2147483647
#endif

#define INTMIN (-2147483647 - 1)
#define INTMAX 2147483647

static plain order;
static int coef[8];
static int xstart;
static char answer[180];
static double diff[8][8];
static double value; // Y(X), printed as T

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
// begin with a number or whose number lies outside the range. The digits are
// gathered as a negative sum so that lo itself is reached without overflow.
static int convert(const char *word, int lo, int hi, int *number)
{
    int negative = *word == '-';
    if (*word == '-' || *word == '+')
        word++;
    if (*word < '0' || *word > '9')
        return 0;
    int limit = negative ? lo : -hi;
    int sum = 0;
    for (; *word >= '0' && *word <= '9'; word++) {
        int digit = *word - '0';
        // sum * 10 - digit >= limit; the quotient of a negative rounds up.
        if (sum < (limit + digit) / 10)
            return 0;
        sum = sum * 10 - digit;
    }
    *number = negative ? sum : -sum;
    return 1;
}

// Reads one answer and converts it into *number within lo .. hi; a word that
// is no number leaves *number unchanged. Returns 0 at end of input.
static int readnumber(int lo, int hi, int *number)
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
    for (int k = order; k >= 1; k--) {
        int c = coef[k];
        if (c == 0)
            continue;
        int leading = k == order;
        if (c == -1)
            printf("-");
        else if (c != 1)
            printf(leading ? "%d*" : "%+d*", c);
        else if (!leading)
            printf("+");
        if (k >= 2)
            printf("X^%d", k);
        else
            printf("X");
    }
    printf("%+d\n", coef[0]);
}

// Returns 0 when standard input ends before the dialogue is complete.
static int dialogue(void)
{
    int given = 0; // the order read so far, kept while answers are no number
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
    for (int k = 1; k <= order; k++) {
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

// Horner's rule over all eight coefficients, highest first. Each step is one
// stored double, so a build that computes in wider registers rounds it there.
static double horner(double x, const int *c)
{
    double v = c[7] * x;
    for (int k = 6; k >= 1; k--)
        v = (v + c[k]) * x;
    v = v + c[0];
    return v;
}

// Fills row 0 of diff with Y at X-7 .. X and rows 1 to 7 with the backward
// differences; column 7 then holds the differences at X. The arguments are
// formed in doubles, so the ends of the 32-bit range cannot overflow.
static void tabulate(void)
{
    double x = (double)xstart - 7;
    for (int i = 0; i < 8; i++) {
        double v = horner(x, coef);
        diff[0][i] = v;
        value = v;
        x = x + 1;
    }
    for (int r = 1; r < 8; r++)
        for (int c = 1; c < 8; c++)
            diff[r][c] = diff[r - 1][c] - diff[r - 1][c - 1];
}

static void report(void)
{
    for (int n = order; n >= 1; n--)
        printf("d%d: %-.lf\n", n, diff[n][7]);
    printf(" T: %-.lf\n", value);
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
    return 0;
}
