// A calculator's report through the C library's stdio, each byte handed to
// the core's reading of it.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "../core.h"
#include "stdreport.h"

int readreport(const char *program, const char *path)
{
    int fromstdin = strcmp(path, "-") == 0;
    const char *shown = fromstdin ? "standard input" : path;
    // Binary mode hands over a named file's bytes as stored, with no line-end translation.
    FILE *file = fromstdin ? stdin : fopen(path, "rb");
    if (!file) {
        fprintf(stderr, "%s: cannot read %s: %s\n", program, shown, strerror(errno));
        return 2;
    }
    int c;
    while ((c = getc(file)) != EOF)
        reportchar(c);
    // getc gives EOF for a failure as well as for the end, so ferror tells them apart; errno is
    // saved here because fclose may change it.
    int failed = ferror(file), error = errno;
    if (!fromstdin)
        fclose(file);
    if (failed) {
        fprintf(stderr, "%s: cannot read %s: %s\n", program, shown, strerror(error));
        return 2;
    }
    // Reached only after a complete read; a null answer means the report was taken, otherwise it
    // is the reason to print.
    const char *why = reportend();
    if (why) {
        fprintf(stderr, "%s: %s: %s\n", program, shown, why);
        return 2;
    }
    return 0;
}
