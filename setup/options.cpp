// The options of the POSIX calculator: --help and --version. The other
// builds read no command line. The calculator shares no code with the
// engine, so it answers them itself.
#include <stdio.h>
#include <string.h>

#define USAGE "Usage: vantorset [-h | --help | --version]\n"

static const char help[] =
    USAGE
    "The setup calculator of the difference engine vantor. It asks for the order\n"
    "of a polynomial (2 to 7), its constant, its coefficients from the 1st order\n"
    "term up and a starting value of X, and prints the starting settings to key\n"
    "into the engine: the differences d<order> .. d1 and the value T at X.\n"
    "\n"
    "The answers come from standard input, one word each; several may stand on\n"
    "one line: vantorset <<< '2 0 0 1 10' tabulates Y = X^2 from X = 10.\n"
    "See vantorset(1).\n";

// A lone --help (or -h) or --version is answered with status 0, any other
// command line with the help's usage line on standard error and status 2;
// -1 when there is no argument and the dialogue is to run.
int setupoptions(int argc, char **argv)
{
    if (argc < 2)
        return -1;
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(help, stdout);
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("vantorset %s\n", VANTOR_VERSION);
        return 0;
    }
    fputs(USAGE, stderr);
    return 2;
}
