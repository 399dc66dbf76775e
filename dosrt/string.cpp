// Memory and string functions. This file is compiled so that the compiler
// cannot turn these loops back into calls of the functions themselves.
#include <string.h>

// Byte-at-a-time loops carry out the C library's memory and string functions, with no state kept
// between calls.
extern "C" void *memcpy(void *to, const void *from, size_t n)
{
    char *d = (char *)to;
    const char *s = (const char *)from;
    while (n--)
        *d++ = *s++;
    return to;
}

extern "C" void *memmove(void *to, const void *from, size_t n)
{
    char *d = (char *)to;
    const char *s = (const char *)from;
    // With the target below the source, copying upward reads each overlapping byte before it is
    // overwritten.
    if (d < s) {
        while (n--)
            *d++ = *s++;
    } else {
        // The other direction needs the top byte first: n = 3 copies offsets 2, 1, 0.
        while (n--)
            d[n] = s[n];
    }
    return to;
}

extern "C" void *memset(void *to, int c, size_t n)
{
    char *d = (char *)to;
    while (n--)
        *d++ = (char)c;
    return to;
}

extern "C" int memcmp(const void *a, const void *b, size_t n)
{
    const unsigned char *p = (const unsigned char *)a, *q = (const unsigned char *)b;
    for (; n; n--, p++, q++)
        if (*p != *q)
            return *p - *q;
    return 0;
}

extern "C" size_t strlen(const char *s)
{
    size_t n = 0;
    while (s[n])
        n++;
    return n;
}

extern "C" int strcmp(const char *a, const char *b)
{
    while (*a && *a == *b)
        a++, b++;
    // Unsigned, so E9h against 7Ah gives 233 - 122 = 111, not a negative number.
    return (unsigned char)*a - (unsigned char)*b;
}

extern "C" char *strchr(const char *s, int c)
{
    for (;; s++) {
        // Compared before the end test, so a search for 0 finds the terminator itself.
        if (*s == (char)c)
            return (char *)s;
        if (!*s)
            return 0;
    }
}
