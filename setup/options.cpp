// The options of the POSIX calculator: --help and --version. The other
// builds read no command line.
#include "../engine/hosted/options.h"

static const char help[] =
    "Usage: vantorset [--help | --version]\n"
    "The setup calculator of the difference engine vantor. It asks for the order\n"
    "of a polynomial (2 to 7), its constant, its coefficients from the 1st order\n"
    "term up and a starting value of X, and prints the starting settings to key\n"
    "into the engine: the differences d<order> .. d1 and the value T at X.\n"
    "\n"
    "The answers come from standard input, one word each; several may stand on\n"
    "one line: vantorset <<< '2 0 0 1 10' tabulates Y = X^2 from X = 10.\n"
    "See vantorset(1).\n";

int setupoptions(int argc, char **argv)
{
    return answeroptions(argc, argv, "vantorset", help);
}
