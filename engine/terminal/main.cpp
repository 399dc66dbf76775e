// The entry of the POSIX engine: the usual options of a terminal program,
// then the engine as on every other build.
#include <stdio.h>
#include <string.h>

#include "terminal.h"

#define USAGE "Usage: vantor [-h | --help | --version]\n"

static const char help[] =
    USAGE
    "A difference engine in the terminal: eight rows of 31 decimal digits that\n"
    "tabulate a polynomial by repeated addition.\n"
    "\n"
    "SET mode: the digits and the arrows key in the starting differences.\n"
    "F5 switches to RUN mode; there each F5 turns the engine once, and Shift+F5\n"
    "turns it until any key. F4 switches between SET and RUN mode, F1 clears\n"
    "every row, F2 the cursor's row, F3 changes its sign, F7 switches\n"
    "ENGINE.LOG on or off, F8 the carry bell, F10 quits.\n"
    "\n"
    "vantorset computes the starting settings. See vantor(1).\n";

// A lone --help (or -h) or --version is answered with status 0, any other
// command line with the help's usage line on standard error and status 2;
// -1 when there is no argument and the engine is to run.
static int answeroptions(int argc, char **argv)
{
    if (argc < 2)
        return -1;
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(help, stdout);
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("vantor %s\n", VANTOR_VERSION);
        return 0;
    }
    fputs(USAGE, stderr);
    return 2;
}

int main(int argc, char **argv)
{
    int status = answeroptions(argc, argv);
    if (status >= 0)
        return status;
    consoleopen();
    status = engine();
    consoleclose();
    return status;
}
