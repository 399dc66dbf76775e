// The engine's options through the C library: the report read with stdio,
// each byte handed to the core's reading of it.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "../core.h"
#include "options.h"

// Returns 0 when the report is taken; else says why and returns 2.
static int readreport(const char *program, const char *path)
{
    int fromstdin = strcmp(path, "-") == 0;
    const char *shown = fromstdin ? "standard input" : path;
    FILE *file = fromstdin ? stdin : fopen(path, "rb");
    if (!file) {
        fprintf(stderr, "%s: cannot read %s: %s\n", program, shown, strerror(errno));
        return 2;
    }
    int c;
    while ((c = getc(file)) != EOF)
        reportchar(c);
    int failed = ferror(file), error = errno;
    if (fromstdin)
        clearerr(stdin);
    else
        fclose(file);
    if (failed) {
        fprintf(stderr, "%s: cannot read %s: %s\n", program, shown, strerror(error));
        return 2;
    }
    const char *why = reportend();
    if (why) {
        fprintf(stderr, "%s: %s: %s\n", program, shown, why);
        return 2;
    }
    return 0;
}

static int refuse(const char *program, const char *usage, const char *what, const char *arg)
{
    fprintf(stderr, "%s: ", program);
    fprintf(stderr, what, arg);
    fprintf(stderr, "\n%s", usage);
    return 2;
}

static int isalone(const char *arg, const char *const *alone)
{
    for (; *alone; alone++)
        if (strcmp(arg, *alone) == 0)
            return 1;
    return 0;
}

// The option whose name arg is, alone or as name=value; sets *value to what
// follows the = (0 when there is none). Returns its slot, or 0.
static const char **optionof(const char *arg, const char **value, const char **settings, const char **log)
{
    static const char *const names[] = {"--settings", "--log"};
    const char **slots[] = {settings, log};
    for (int i = 0; i < 2; i++) {
        size_t n = strlen(names[i]);
        if (strncmp(arg, names[i], n) == 0 && (arg[n] == 0 || arg[n] == '=')) {
            *value = arg[n] ? arg + n + 1 : nullptr;
            return slots[i];
        }
    }
    return nullptr;
}

int takeoptions(const char *program, const char *usage, const char *const *alone, int argc, char **argv,
                int *fromstdin)
{
    const char *settings = nullptr, *log = nullptr;
    for (int i = 1; i < argc; i++) {
        const char *value;
        const char **slot = optionof(argv[i], &value, &settings, &log);
        if (!slot && isalone(argv[i], alone))
            return refuse(program, usage, "%s takes no other argument", argv[i]);
        if (!slot)
            return refuse(program, usage, "argument '%s' not understood", argv[i]);
        if (!value && i + 1 < argc)
            value = argv[++i];
        if (!value || !*value)
            return refuse(program, usage, "%s needs a file name", slot == &settings ? "--settings" : "--log");
        *slot = value;
    }
    if (log)
        namelog(log);
    *fromstdin = settings && strcmp(settings, "-") == 0;
    if (settings && readreport(program, settings))
        return 2;
    return -1;
}
