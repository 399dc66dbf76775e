// The entry of the POSIX engine: the usual options of a terminal program,
// then the engine as on every other build.
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "../hosted/stdreport.h"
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

// A command line refused: what was not understood, the usage line, status 2.
static int refuse(const char *what, const char *arg)
{
    fprintf(stderr, "vantor: ");
    fprintf(stderr, what, arg);
    fputs("\n" USAGE, stderr);
    return 2;
}

// A report read from standard input leaves the keys to the terminal, which
// becomes standard input in its place; where there is none, the engine
// refuses as for any input that is not a terminal.
static void keysfromterminal(void)
{
    clearerr(stdin);
    if (isatty(STDIN_FILENO))
        return;
    int tty = open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (tty >= 0) {
        dup2(tty, STDIN_FILENO);
        close(tty);
    }
}

// The option whose name arg is, alone or as name=value; sets *value to what
// follows the = (0 when there is none). Returns its slot, or 0.
static const char **optionof(const char *arg, const char **value, const char **settings, const char **log)
{
    static const char *const names[] = {"--settings", "--log"};
    const char **slots[] = {settings, log};
    for (int i = 0; i < 2; i++) {
        size_t n = strlen(names[i]);
        if (strncmp(arg, names[i], n) == 0 && (arg[n] == 0 || arg[n] == '=')) {
            *value = arg[n] ? arg + n + 1 : nullptr;
            return slots[i];
        }
    }
    return nullptr;
}

// A lone --help (or -h) or --version is answered with status 0; --settings
// and --log (each given as the next argument or after =; the last one
// given counts) set the engine up; any other command line is refused with
// status 2, as is a report that cannot be read. -1 when the engine is to
// run.
static int answeroptions(int argc, char **argv)
{
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(help, stdout);
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("vantor %s\n", VANTOR_VERSION);
        return 0;
    }
    const char *settings = nullptr, *log = nullptr;
    for (int i = 1; i < argc; i++) {
        const char *value;
        const char **slot = optionof(argv[i], &value, &settings, &log);
        if (!slot && (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0
                      || strcmp(argv[i], "--version") == 0))
            return refuse("%s takes no other argument", argv[i]);
        if (!slot)
            return refuse("argument '%s' not understood", argv[i]);
        if (!value && i + 1 < argc)
            value = argv[++i];
        if (!value || !*value)
            return refuse("%s needs a file name", slot == &settings ? "--settings" : "--log");
        *slot = value;
    }
    if (log)
        namelog(log);
    if (settings) {
        int status = readreport("vantor", settings);
        if (status)
            return status;
        if (strcmp(settings, "-") == 0)
            keysfromterminal();
    }
    return -1;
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
