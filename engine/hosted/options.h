// The command line of the POSIX programs, vantor and vantorset.
#ifndef VANTOR_OPTIONS_H
#define VANTOR_OPTIONS_H

// Answers a lone --help with help on standard output, a lone --version with
// the name and VANTOR_VERSION, both with status 0; any other command line
// with arguments gets a usage line on standard error and status 2. Returns
// -1 when there is no argument and the program is to run.
int answeroptions(int argc, char **argv, const char *name, const char *help);

#endif
