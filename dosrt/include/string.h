// dosrt's memory and string functions. The compiler also calls the first
// four by itself for copies and clears.
#ifndef DOSRT_STRING_H
#define DOSRT_STRING_H

#ifdef __cplusplus
extern "C" {
#endif

typedef __SIZE_TYPE__ size_t;

void *memcpy(void *to, const void *from, size_t n);
void *memmove(void *to, const void *from, size_t n);
void *memset(void *to, int c, size_t n);
int memcmp(const void *a, const void *b, size_t n);
size_t strlen(const char *s);
int strcmp(const char *a, const char *b);
char *strchr(const char *s, int c);

#ifdef __cplusplus
}
#endif

#endif
