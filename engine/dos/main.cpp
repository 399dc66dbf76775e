// The entry of the DOS engine: its options, then the engine as on every
// other build.
//
// VANTOR [/S FILE] [/L FILE]
//
// /S keys a calculator's report in at start (the file read with DOS
// handle calls, each byte handed to the core's reading of it), /L names
// the log. Anything else, or a report that cannot be read or holds none,
// gets one line on standard error and exit status 2, the screen untouched.
#include "../core.h"

int doscall(int ax, int bx, int cx, int dx);
void copyfrom(unsigned segment, unsigned offset, void *to, unsigned bytes);

// The segment of the program segment prefix, kept by bcc's start-up.
extern unsigned __psp;

#define USAGE "Usage: VANTOR [/S FILE] [/L FILE]\r\n"

static char buffer[128];
static char tail[128];

static int length(const char *text)
{
    int n = 0;
    while (text[n])
        n++;
    return n;
}

static void say(const char *text)
{
    doscall(0x4000, 2, length(text), (int)text);
}

// "VANTOR: ", the three texts and the line's end; returns the status 2.
static int tell(const char *first, const char *second, const char *third)
{
    say("VANTOR: ");
    say(first);
    say(second);
    say(third);
    say("\r\n");
    return 2;
}

static int refuse(const char *what, const char *arg)
{
    tell(what, arg, "");
    say(USAGE);
    return 2;
}

// Function 3Dh opens the file for reading, 3Fh reads it a buffer at a
// time, until it gives nothing. Returns 0 when the report is taken.
static int readreport(const char *name)
{
    const char *why;
    int h = doscall(0x3D00, 0, 0, (int)name);
    int n;
    int i;
    if (h == -1)
        return tell("cannot read ", name, "");
    while ((n = doscall(0x3F00, h, (int)sizeof buffer, (int)buffer)) > 0)
        for (i = 0; i < n; i++)
            reportchar((unsigned char)buffer[i]);
    doscall(0x3E00, h, 0, 0);
    if (n < 0)
        return tell("cannot read ", name, "");
    why = reportend();
    return why ? tell(name, ": ", why) : 0;
}

// The letter of an option /S or /L, either case; 0 for another word.
static int optionof(const char *arg)
{
    int c = arg[1] | 0x20;
    if (arg[0] != '/' || arg[2] || (c != 's' && c != 'l'))
        return 0;
    return c;
}

// The words of the command tail, which DOS keeps in the program segment
// prefix at 80h (its length, then the text and a CR), copied here and each
// word cut off with a 0 in place of the blank after it; returns their
// number.
static int words(char **arg, int most)
{
    int end;
    int n = 0;
    int i;
    copyfrom(__psp, 0x80, tail, sizeof tail);
    end = (unsigned char)tail[0];
    for (i = 1; i <= end && i < (int)sizeof tail - 1 && tail[i] != '\r'; i++) {
        if (tail[i] == ' ' || tail[i] == '\t') {
            tail[i] = 0;
        } else if (i == 1 || tail[i - 1] == 0) {
            if (n == most)
                break;
            arg[n++] = tail + i;
        }
    }
    tail[i] = 0;
    return n;
}

int main(void)
{
    char *arg[64];
    const char *settings = 0;
    int n = words(arg, 64);
    int status;
    int i;
    for (i = 0; i < n; i++) {
        int c = optionof(arg[i]);
        if (!c)
            return refuse("not understood: ", arg[i]);
        if (i + 1 == n)
            return refuse("a file name must follow ", arg[i]);
        if (c == 's')
            settings = arg[++i];
        else
            namelog(arg[++i]);
    }
    if (settings && readreport(settings))
        return 2;
    consoleopen();
    status = engine();
    consoleclose();
    return status;
}
