// A calculator's report read through the C library for the engine to start
// with (core.h): the ports that have stdio share it.
#ifndef VANTOR_STDREPORT_H
#define VANTOR_STDREPORT_H

// Reads the file at path, or standard input for "-", into the report.
// Returns 0 when the report is taken; else says why in one line on standard
// error ("program: path: why") and returns 2.
int readreport(const char *program, const char *path);

#endif
