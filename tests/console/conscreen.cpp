// conscreen DUMP WIDTH HEIGHT ATTR FILL KEY...: the engine on the stand-in
// console of WIDTH x HEIGHT blank cells in attribute FILL, whose attribute
// for new output is ATTR, fed the keys given: each a
// single character typed, a number of two or more digits, the code page 437
// code of a character typed, or the name of a key pressed ("F5", "S-F5",
// "Left", ...). Writes the console as it stands when
// the program asks for one key more than given (or after it quits) to DUMP,
// in the form the Wine helper conrun writes, so that a test can hold the
// real console against it.
#include <ctype.h>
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
    if (argc < 6) {
        fprintf(stderr, "usage: conscreen DUMP WIDTH HEIGHT ATTR FILL KEY...\n");
        return 2;
    }
    dumppath = argv[1];
    con.reset(atoi(argv[2]), atoi(argv[3]), (WORD)strtol(argv[5], 0, 0));
    con.attribute = (WORD)strtol(argv[4], 0, 0);
    for (int i = 6; i < argc; i++) {
        if (!argv[i][1])
            con.type((unsigned char)argv[i][0]);
        else if (isdigit((unsigned char)argv[i][0]))
            con.type((int)strtol(argv[i], 0, 0));
        else
            con.press(argv[i]);
    }
    int given = 0;  // key-down events, Shift and the like among them
    for (const INPUT_RECORD &e : con.input)
        given += e.EventType == KEY_EVENT && e.Event.KeyEvent.bKeyDown;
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
