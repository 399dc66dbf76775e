// The options of the POSIX and the Win32 calculator: --exact, --help and
// --version. The calculator shares no code with the engine, so it answers
// them itself.
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#define NAME "VantorSet32"
#define EXAMPLE "echo 2 0 0 1 10 | VantorSet32"
#else
#define NAME "vantorset"
#define EXAMPLE "vantorset <<< '2 0 0 1 10'"
#endif

#define USAGE "Usage: " NAME " [--exact] [-h | --help | --version]\n"

static const char helptext[] =
    USAGE
    "The setup calculator of the difference engine vantor. It asks for the order\n"
    "of a polynomial (2 to 7), its constant, its coefficients from the 1st order\n"
    "term up and a starting value of X, and prints the starting settings to key\n"
    "into the engine: the differences d<order> .. d1 and the value T at X.\n"
    "\n"
    "The answers come from standard input, one word each; several may stand on\n"
    "one line: " EXAMPLE " tabulates Y = X^2 from X = 10.\n"
    "\n"
    "The settings are computed in double precision, exact up to 2^53. With\n"
    "--exact they are computed exactly, in decimal as the engine adds: each is\n"
    "what the engine's 31 digits must hold to tabulate Y modulo 10^31 exactly.\n"
    "See vantorset(1).\n";

// Writes the line that says what is wrong with the command line, then the
// usage line, on standard error; returns the status 2.
static int refuse(const char *what, const char *argument)
{
    fputs(NAME ": ", stderr);
    fprintf(stderr, what, argument);
    fputs("\n" USAGE, stderr);
    return 2;
}

// --exact sets *exact; -1 when the dialogue is then to run. A lone --help
// (or -h) or --version is answered with status 0; beside another argument
// it is refused, and so is any argument not understood, each named.
int setupoptions(int argc, char **argv, int *exact)
{
    int i;
    for (i = 1; i < argc; i++) {
        const char *word = argv[i];
        int help = strcmp(word, "--help") == 0 || strcmp(word, "-h") == 0;
        if (strcmp(word, "--exact") == 0) {
            *exact = 1;
        } else if (!help && strcmp(word, "--version") != 0) {
            return refuse("argument '%s' not understood", word);
        } else if (argc > 2) {
            return refuse("%s takes no other argument", word);
        } else if (help) {
            fputs(helptext, stdout);
            return 0;
        } else {
            printf(NAME " %s\n", VANTOR_VERSION);
            return 0;
        }
    }
    return -1;
}
