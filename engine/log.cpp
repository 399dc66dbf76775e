// ENGINE.LOG: while logging is on, T is appended once when it is switched on
// and once after every turn, one line of 31 digits each.
#include "engine.h"

void togglelog(void)
{
    if (logon) {
        closelog();
        return;
    }
    logfile = logopen();
    if (!logfile) {
        drawmessage("Could not open file ENGINE.LOG!");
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
    drawmessage("Could not write file ENGINE.LOG!");
    closelog();
    drawmenu();
}
