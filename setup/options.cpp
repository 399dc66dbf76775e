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

// --exact sets *exact; -1 when the dialogue is then to run. A lone --help
// (or -h) or --version is answered with status 0. An argument not known is
// named with the usage line on standard error, status 2; so is any command
// line with --help or --version beside something else, with the usage line.
int setupoptions(int argc, char **argv, int *exact)
{
    int i, help = 0, version = 0;
    for (i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--exact") == 0) {
            *exact = 1;
        } else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            help = 1;
        } else if (strcmp(argv[i], "--version") == 0) {
            version = 1;
        } else {
            fprintf(stderr, NAME ": unknown argument \"%s\"\n" USAGE, argv[i]);
            return 2;
        }
    }
    if ((help || version) && argc > 2) {
        fputs(USAGE, stderr);
        return 2;
    }
    if (help)
        fputs(helptext, stdout);
    else if (version)
        printf(NAME " %s\n", VANTOR_VERSION);
    return help || version ? 0 : -1;
}
