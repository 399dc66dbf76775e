// The engine's own options on the command line of a port that has the C
// library: the calculator's report to start with and the log's name.
#ifndef VANTOR_OPTIONS_H
#define VANTOR_OPTIONS_H

// Takes --settings FILE and --log FILE (each also as --name=FILE; the last
// given counts) from argv[1] on: names the log, and reads the report from
// FILE, or from standard input for "-" (*fromstdin is then 1), into the
// core. Returns -1 when the engine is to run; 2 after one line on standard
// error for anything else: a word of alone (the options that stand alone,
// such as --help) among others, any other argument with usage after it, a
// report that cannot be read or holds none.
int takeoptions(const char *program, const char *usage, const char *const *alone, int argc, char **argv,
                int *fromstdin);

#endif
