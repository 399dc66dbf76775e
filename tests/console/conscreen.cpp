// conscreen DUMP ATTR CODE...: the engine on the stand-in console of 80x25
// cells whose attribute for new output is ATTR, fed the _getch codes given.
// Writes the console as it stands when the program asks for one code more
// than given (or after it quits) to DUMP, in the form the Wine helper conrun
// writes, so that a test can hold the real console against it.
#include <stdio.h>
#include <stdlib.h>

#include "../../engine/engine.h"
#include "../../engine/console/console.h"
#include "fakeconsole.h"

static const char *dumppath;

static void dumpscreen(void)
{
    FILE *f = fopen(dumppath, "wb");
    if (!f) {
        perror(dumppath);
        exit(2);
    }
    fprintf(f, "%d %d %d %d %d 0\n", con.width, con.height, con.cursor.X, con.cursor.Y, con.attribute & 0xFF);
    for (const fakecell &c : con.cells) {
        fputc(c.c, f);
        fputc(c.attr & 0xFF, f);
    }
    fclose(f);
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: conscreen DUMP ATTR CODE...\n");
        return 2;
    }
    dumppath = argv[1];
    con.reset(80, 25, (WORD)strtol(argv[2], 0, 0));
    for (int i = 3; i < argc; i++)
        con.keys.push_back((int)strtol(argv[i], 0, 0));
    int given = argc - 3;
    con.onread = [given](int n) {
        if (n > given) {
            dumpscreen();
            exit(0);
        }
    };
    consoleopen();
    engine();
    dumpscreen();
    return 0;
}
