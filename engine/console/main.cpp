// The entry of the Win32 engine: its options, then the engine as on every
// other build. The keys come from the console itself, so a report may come
// on standard input.
#include <stdio.h>
#include <string.h>

#include "../core.h"
#include "../hosted/options.h"

#define USAGE "Usage: Vantor32 [--settings FILE] [--log FILE] | --help\n"

static const char help[] =
    USAGE
    "A difference engine in the console: eight rows of 31 decimal digits that\n"
    "tabulate a polynomial by repeated addition.\n"
    "\n"
    "  --settings FILE  start with the rows of a report of VantorSet32 (its\n"
    "                   d<n>: and T: lines; - reads it from standard input),\n"
    "                   in RUN mode at turn 0; values held modulo 10^31\n"
    "  --log FILE       log to FILE in place of ENGINE.LOG\n";

int main(int argc, char **argv)
{
    static const char *const alone[] = {"--help", "/?", nullptr};
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "/?") == 0)) {
        fputs(help, stdout);
        return 0;
    }
    int fromstdin;
    int status = takeoptions("Vantor32", USAGE, alone, argc, argv, &fromstdin);
    if (status >= 0)
        return status;
    consoleopen();
    status = engine();
    consoleclose();
    return status;
}
