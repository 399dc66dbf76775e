// ENGINE.LOG: while logging is on, T is appended once when it is switched on
// and once after every turn, one line of 31 digits each. A port's command
// line may name another file.
#include "engine.h"

static const char *thename = "ENGINE.LOG";

static char message[80];

void namelog(const char *name)
{
    thename = name;
}

const char *logname(void)
{
    return thename;
}

// The lead ("Could not open file ") and the name, as much of it as the
// message place holds ahead of the "!": the name whole where it fits, else
// its last part (after the last slash, backslash or colon), cut to fit.
static void lognote(const char *lead)
{
    int room = (hp95 ? 40 : 74) - 1;
    const char *name = thename;
    const char *p;
    int n = 0;
    for (p = lead; *p; p++)
        message[n++] = *p;
    room -= n;
    for (p = thename; *p; p++)
        if (*p == '/' || *p == '\\' || *p == ':')
            name = p + 1;
    if (p - thename <= room)
        name = thename;
    for (p = name; *p && room > 0; p++, room--)
        message[n++] = *p;
    message[n++] = '!';
    message[n] = 0;
    drawmessage(message);
}

void togglelog(void)
{
    if (logon) {
        closelog();
        return;
    }
    logfile = logopen();
    if (!logfile) {
        lognote("Could not open file ");
        return;
    }
    logon = 1;
    logline();
}

// The quit screen closes the file and leaves the flag, so the file is the
// test of what is open.
void closelog(void)
{
    if (logfile) {
        logclose(logfile);
        logfile = 0;
    }
    logon = 0;
}

// Each line reaches the file at once. A line that cannot be written ends the
// logging, and says so, rather than leave the LOG marker claiming a log that
// is not being kept.
void logline(void)
{
    if (logwrite(logfile, rows[7]))
        return;
    lognote("Could not write file ");
    closelog();
    drawmenu();
}
