// The usual options of a terminal program, shared by vantor and vantorset.
#include <stdio.h>
#include <string.h>

#include "options.h"

int answeroptions(int argc, char **argv, const char *name, const char *help)
{
    if (argc < 2)
        return -1;
    if (argc == 2 && strcmp(argv[1], "--help") == 0) {
        fputs(help, stdout);
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("%s %s\n", name, VANTOR_VERSION);
        return 0;
    }
    fprintf(stderr, "usage: %s [--help | --version]\n", name);
    return 2;
}
