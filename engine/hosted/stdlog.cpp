// ENGINE.LOG, or the file the command line named, through the C library's
// stdio. The file is opened in binary
// mode and every line ends in CR LF written by hand, so that the log has the
// same bytes on every system; each line is flushed at once, so a crash or a
// kill loses no logged value.
#include <stdio.h>

#include "../core.h"

struct logstream {
    FILE *file;
};

// Only one log is ever open.
static struct logstream thelog;

struct logstream *logopen(void)
{
    thelog.file = fopen(logname(), "ab");
    return thelog.file ? &thelog : 0;
}

int logwrite(struct logstream *stream, const char *text)
{
    int failed = fputs(text, stream->file) == EOF;
    failed |= fputs("\r\n", stream->file) == EOF;
    failed |= fflush(stream->file) == EOF;
    return !failed;
}

void logclose(struct logstream *stream)
{
    fclose(stream->file);
    stream->file = 0;
}
