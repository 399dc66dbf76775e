// The formatting and scanning engines behind dosrt's printf and scanf
// families. They know nothing of DOS: text goes out through a callback and
// comes in through another, so the same source also builds on the host,
// where its results are checked against the host C library.
#ifndef DOSRT_FORMAT_H
#define DOSRT_FORMAT_H

#include <stdarg.h>

// Receives one character of formatted output.
typedef void (*fmtput)(int c, void *context);

// Formats as printf does and returns the number of characters produced.
// Conversions: d i u x X o c s p f F %, with the flags - + space 0 #, a width
// and a precision (either may be *), and the lengths hh h l ll. %f prints the
// exact decimal value of any double, rounded to the precision half to even.
int fmtout(fmtput put, void *context, const char *format, va_list args);

// Delivers the next input character, or -1 at the end of input.
typedef int (*scanget)(void *context);
// Gives back the last character read, so that the next get returns it again.
typedef void (*scanunget)(int c, void *context);

// Scans as scanf does and returns the number of items stored, or -1 when the
// input ends before the first conversion. Directives: white space, literal
// characters, and the conversions d u x o c s % with an optional width,
// the suppression flag * and the lengths hh h l ll. Numbers that do not fit
// their variable wrap around; %x takes no 0x prefix.
int scanin(scanget get, scanunget unget, void *context, const char *format, va_list args);

#endif
