// The entry of the POSIX engine: the usual options of a terminal program,
// then the engine as on every other build.
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "../hosted/options.h"
#include "terminal.h"

#define USAGE "Usage: vantor [--settings FILE] [--log FILE] | -h | --help | --version\n"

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
    "  --settings FILE  start with the rows of a report of vantorset (its d<n>:\n"
    "                   and T: lines; - reads it from standard input), in RUN\n"
    "                   mode at turn 0; values held modulo 10^31\n"
    "  --log FILE       log to FILE in place of ENGINE.LOG\n"
    "\n"
    "vantorset computes the starting settings. See vantor(1).\n";

// A report read from standard input leaves the keys to the terminal, which
// becomes standard input in its place; where there is none, the engine
// refuses as for any input that is not a terminal.
static void keysfromterminal(void)
{
    if (isatty(STDIN_FILENO))
        return;
    int tty = open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (tty >= 0) {
        dup2(tty, STDIN_FILENO);
        close(tty);
    }
}

// A lone --help (or -h) or --version is answered with status 0; otherwise
// the engine's options are taken, and -1 returned when the engine is to
// run.
static int answeroptions(int argc, char **argv)
{
    static const char *const alone[] = {"--help", "-h", "--version", nullptr};
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(help, stdout);
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("vantor %s\n", VANTOR_VERSION);
        return 0;
    }
    int fromstdin = 0;
    int status = takeoptions("vantor", USAGE, alone, argc, argv, &fromstdin);
    if (status < 0 && fromstdin)
        keysfromterminal();
    return status;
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
