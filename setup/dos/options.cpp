// The options of the DOS calculator, as DOS programs take them: /X for the
// exact report, /? for the usage; either case. Compiled as C with the
// calculator, in the common subset of C89 and C++.
#include <stdio.h>

#define USAGE "Usage: VANTSET [/X] [< ANSWERS.TXT]\n"

// Whether word is the option letter: a slash and letter, in either case.
static int isoption(const char *word, int letter)
{
    return word[0] == '/' && (word[1] == letter || word[1] == letter - 'A' + 'a') && word[2] == 0;
}

// /X sets *exact; -1 when the dialogue is then to run. /? alone writes the
// usage and what /X does, in lines that fit the palmtop's 40 columns,
// status 0; any other argument is named with the usage line on standard
// error, status 2.
int setupoptions(int argc, char **argv, int *exact)
{
    int i;
    if (argc == 2 && argv[1][0] == '/' && argv[1][1] == '?' && argv[1][2] == 0) {
        fputs(USAGE "/X  the settings exact, in decimal as\n"
              "    the engine adds: what its 31\n"
              "    digits must hold.\n", stdout);
        return 0;
    }
    for (i = 1; i < argc; i++) {
        if (!isoption(argv[i], 'X')) {
            fprintf(stderr, "VANTSET: argument '%s' not understood\n" USAGE, argv[i]);
            return 2;
        }
        *exact = 1;
    }
    return -1;
}
