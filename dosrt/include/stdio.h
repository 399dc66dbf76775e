// dosrt's standard I/O: streams over DOS file handles. Text-mode streams
// write "\n" as CR LF and read CR LF as "\n", and end at a Ctrl+Z.
// Standard output is line-buffered and flushed before standard input is
// read, so a prompt is on the screen before the program waits; standard
// error is unbuffered. All three are DOS handles 0, 1 and 2, so redirection
// works.
#ifndef DOSRT_STDIO_H
#define DOSRT_STDIO_H

#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef __SIZE_TYPE__ size_t;
typedef struct dosfile FILE;

#define EOF (-1)

extern FILE *const stdin;
extern FILE *const stdout;
extern FILE *const stderr;

// Modes "r", "w" and "a", each optionally with "b" (binary) or "t" (text,
// the default). "a" appends, creating the file if it is missing. Returns 0
// when the file cannot be opened or no stream is free (four may be open).
FILE *fopen(const char *name, const char *mode);
int fclose(FILE *stream);
int fflush(FILE *stream);  // 0 flushes every stream; a file is also committed
int feof(FILE *stream);
int ferror(FILE *stream);

int fputc(int c, FILE *stream);
int fputs(const char *s, FILE *stream);
size_t fwrite(const void *data, size_t size, size_t count, FILE *stream);

int fgetc(FILE *stream);
int ungetc(int c, FILE *stream);
char *fgets(char *s, int n, FILE *stream);

#define DOSRT_PRINTF(f, a) __attribute__((format(printf, f, a)))
#define DOSRT_SCANF(f, a) __attribute__((format(scanf, f, a)))
int printf(const char *format, ...) DOSRT_PRINTF(1, 2);
int fprintf(FILE *stream, const char *format, ...) DOSRT_PRINTF(2, 3);
int sprintf(char *s, const char *format, ...) DOSRT_PRINTF(2, 3);
int snprintf(char *s, size_t n, const char *format, ...) DOSRT_PRINTF(3, 4);
int vfprintf(FILE *stream, const char *format, va_list args);
int vsnprintf(char *s, size_t n, const char *format, va_list args);

int scanf(const char *format, ...) DOSRT_SCANF(1, 2);
int sscanf(const char *s, const char *format, ...) DOSRT_SCANF(2, 3);

#ifdef __cplusplus
}
#endif

#endif
