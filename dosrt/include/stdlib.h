// dosrt's process end.
#ifndef DOSRT_STDLIB_H
#define DOSRT_STDLIB_H

#ifdef __cplusplus
extern "C" {
#endif

// Flushes and closes every stream and ends the program with the status.
__attribute__((noreturn)) void exit(int status);

#ifdef __cplusplus
}
#endif

#endif
