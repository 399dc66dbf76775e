// Standard I/O streams over DOS file handles (int 21h).
#include <dosrt.h>
#include <stdio.h>
#include <stdlib.h>

#include "format.h"

enum {
    READ = 1,
    WRITE = 2,
    TEXT = 4,    // "\n" is CR LF, Ctrl+Z ends the input
    LINE = 8,    // flushed at every "\n"
    UNBUF = 16,  // flushed at the end of every call
    ATEND = 32,  // the input has ended
    FAULT = 64,  // a read or write failed
    NOPEEK = -2, // no character looked ahead
};

const int BUFSIZE = 128;
const int STREAMS = 7;  // the standard three and four for fopen

struct dosfile {
    int handle;  // DOS handle, -1 when the stream is closed
    int flags;
    int len;     // bytes in buf: to be written, or read and not yet taken
    int pos;     // next byte of buf to take
    int peek;    // a byte read ahead after a CR, or NOPEEK
    int nback;   // characters given back by ungetc, taken first
    int back[2];
    char buf[BUFSIZE];
};

static dosfile files[STREAMS] = {
    {0, READ | TEXT, 0, 0, NOPEEK, 0, {0, 0}, {0}},
    {1, WRITE | TEXT | LINE, 0, 0, NOPEEK, 0, {0, 0}, {0}},
    {2, WRITE | TEXT | UNBUF, 0, 0, NOPEEK, 0, {0, 0}, {0}},
    {-1, 0, 0, 0, NOPEEK, 0, {0, 0}, {0}},
    {-1, 0, 0, 0, NOPEEK, 0, {0, 0}, {0}},
    {-1, 0, 0, 0, NOPEEK, 0, {0, 0}, {0}},
    {-1, 0, 0, 0, NOPEEK, 0, {0, 0}, {0}},
};

FILE *const stdin = &files[0];
FILE *const stdout = &files[1];
FILE *const stderr = &files[2];

// One DOS call with AH, AL, BX, CX and a pointer in DX; returns AX, or the
// error code negated when the carry is set.
static int dos(int ax, int bx, int cx, const void *dx)
{
    union REGS r = {};
    r.x.ax = (unsigned short)ax;
    r.x.bx = (unsigned short)bx;
    r.x.cx = (unsigned short)cx;
    r.x.dx = (unsigned short)(unsigned)dx;
    int86(0x21, &r, &r);
    return r.x.cflag ? -(int)r.x.ax : r.x.ax;
}

// Writes the buffer out; a short write (a full disk) is a failure too.
static int drain(dosfile *f)
{
    int len = f->len;
    f->len = 0;
    if (len && dos(0x4000, f->handle, len, f->buf) != len) {
        f->flags |= FAULT;
        return EOF;
    }
    return 0;
}

// Makes DOS write a file's buffers and directory entry out (function 68h),
// so that what was flushed survives a crash or a power cut. DOS before 3.3
// has no commit (error 1) and keeps the data until the file is closed.
// DOSBox answers the commit without doing it but writes its buffers on a
// seek, hence the seek to where the file already stands.
static int commit(dosfile *f)
{
    int result = dos(0x6800, f->handle, 0, 0);
    if ((result < 0 && result != -1) || dos(0x4201, f->handle, 0, 0) < 0) {
        f->flags |= FAULT;
        return EOF;
    }
    return 0;
}

static int putbyte(dosfile *f, int c)
{
    f->buf[f->len++] = (char)c;
    return f->len == BUFSIZE ? drain(f) : 0;
}

// Puts one character into the stream; returns EOF on failure.
static int put(dosfile *f, int c)
{
    if (!(f->flags & WRITE) || f->handle < 0) {
        f->flags |= FAULT;
        return EOF;
    }
    if (c == '\n' && (f->flags & TEXT) && putbyte(f, '\r'))
        return EOF;
    if (putbyte(f, c))
        return EOF;
    if (c == '\n' && (f->flags & LINE))
        return drain(f);
    return 0;
}

// Ends one output call: an unbuffered stream is written out now.
static int endput(dosfile *f, int result)
{
    if ((f->flags & UNBUF) && drain(f))
        return EOF;
    return result;
}

static int rawbyte(dosfile *f)
{
    if (f->peek != NOPEEK) {
        int c = f->peek;
        f->peek = NOPEEK;
        return c;
    }
    if (f->pos == f->len) {
        if (f->flags & (ATEND | FAULT))
            return EOF;
        fflush(stdout);  // the prompt before the wait
        int n = dos(0x3f00, f->handle, BUFSIZE, f->buf);
        f->pos = 0;
        f->len = n > 0 ? n : 0;
        if (n <= 0) {
            f->flags |= n < 0 ? FAULT : ATEND;
            return EOF;
        }
    }
    return (unsigned char)f->buf[f->pos++];
}

extern "C" int fgetc(FILE *f)
{
    if (f->nback)
        return f->back[--f->nback];
    if (!(f->flags & READ) || f->handle < 0) {
        f->flags |= FAULT;
        return EOF;
    }
    int c = rawbyte(f);
    if (f->flags & TEXT) {
        if (c == 0x1a) {
            f->flags |= ATEND;
            f->pos = f->len;
            return EOF;
        }
        if (c == '\r') {
            int next = rawbyte(f);
            if (next == '\n')
                return '\n';
            if (next != EOF)
                f->peek = next;
        }
    }
    return c;
}

extern "C" int ungetc(int c, FILE *f)
{
    if (c == EOF || f->nback == 2)
        return EOF;
    f->back[f->nback++] = (unsigned char)c;
    return (unsigned char)c;
}

extern "C" char *fgets(char *s, int n, FILE *f)
{
    int len = 0, c = 0;
    while (len < n - 1 && c != '\n' && (c = fgetc(f)) != EOF)
        s[len++] = (char)c;
    if (len == 0 && n > 0 && c == EOF)
        return 0;
    if (n > 0)
        s[len] = 0;
    return s;
}

extern "C" int feof(FILE *f)
{
    return f->nback == 0 && f->pos == f->len && f->peek == NOPEEK && (f->flags & ATEND);
}

extern "C" int ferror(FILE *f)
{
    return (f->flags & FAULT) != 0;
}

extern "C" int fflush(FILE *f)
{
    if (!f) {
        int result = 0;
        for (int i = 0; i < STREAMS; i++)
            if (fflush(&files[i]))
                result = EOF;
        return result;
    }
    if (!(f->flags & WRITE) || f->handle < 0)
        return 0;
    if (drain(f))
        return EOF;
    return f < &files[3] ? 0 : commit(f);
}

extern "C" FILE *fopen(const char *name, const char *mode)
{
    int text = TEXT;
    for (const char *m = mode + 1; *m; m++) {
        if (*m == 'b')
            text = 0;
        else if (*m == '+')
            return 0;  // reading and writing one stream is not supported
    }
    dosfile *f = 0;
    for (int i = 3; i < STREAMS && !f; i++)
        if (files[i].handle < 0)
            f = &files[i];
    if (!f)
        return 0;
    int handle, flags = WRITE;
    if (*mode == 'r') {
        handle = dos(0x3d00, 0, 0, name);
        flags = READ;
    } else if (*mode == 'w') {
        handle = dos(0x3c00, 0, 0, name);
    } else if (*mode == 'a') {
        handle = dos(0x3d01, 0, 0, name);
        if (handle == -2)  // file not found: create it
            handle = dos(0x3c00, 0, 0, name);
        if (handle >= 0 && dos(0x4202, handle, 0, 0) < 0) {
            dos(0x3e00, handle, 0, 0);
            handle = -1;
        }
    } else {
        return 0;
    }
    if (handle < 0)
        return 0;
    f->handle = handle;
    f->flags = flags | text;
    f->len = f->pos = f->nback = 0;
    f->peek = NOPEEK;
    return f;
}

extern "C" int fclose(FILE *f)
{
    if (f->handle < 0)
        return EOF;
    int result = fflush(f);
    if (dos(0x3e00, f->handle, 0, 0) < 0)
        result = EOF;
    f->handle = -1;
    f->flags = 0;
    return result;
}

extern "C" int fputc(int c, FILE *f)
{
    return endput(f, put(f, c) ? EOF : (unsigned char)c);
}

extern "C" int fputs(const char *s, FILE *f)
{
    int result = 0;
    for (; *s; s++)
        if (put(f, (unsigned char)*s))
            result = EOF;
    return endput(f, result);
}

extern "C" size_t fwrite(const void *data, size_t size, size_t count, FILE *f)
{
    const char *p = (const char *)data;
    size_t done = 0;
    for (; done < count; done++) {
        size_t i = 0;
        while (i < size && !put(f, (unsigned char)p[i]))
            i++;
        if (i < size)
            break;
        p += size;
    }
    return endput(f, 0) ? 0 : done;
}

// Formatted output into a stream, remembering a failed write.
struct streamout {
    dosfile *f;
    int failed;
};

static void tostream(int c, void *context)
{
    streamout *o = (streamout *)context;
    if (put(o->f, c))
        o->failed = 1;
}

extern "C" int vfprintf(FILE *f, const char *format, va_list args)
{
    streamout o = {f, 0};
    int n = fmtout(tostream, &o, format, args);
    return endput(f, o.failed ? EOF : n);
}

extern "C" int printf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int n = vfprintf(stdout, format, args);
    va_end(args);
    return n;
}

extern "C" int fprintf(FILE *f, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int n = vfprintf(f, format, args);
    va_end(args);
    return n;
}

// Formatted output into a buffer of n bytes, always terminated when n > 0.
struct bufferout {
    char *s;
    size_t n, len;
};

static void tobuffer(int c, void *context)
{
    bufferout *o = (bufferout *)context;
    if (o->len + 1 < o->n)
        o->s[o->len++] = (char)c;
}

extern "C" int vsnprintf(char *s, size_t n, const char *format, va_list args)
{
    bufferout o = {s, n, 0};
    int count = fmtout(tobuffer, &o, format, args);
    if (n > 0)
        s[o.len] = 0;
    return count;
}

extern "C" int snprintf(char *s, size_t n, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int count = vsnprintf(s, n, format, args);
    va_end(args);
    return count;
}

extern "C" int sprintf(char *s, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int count = vsnprintf(s, 0xFFFF, format, args);
    va_end(args);
    return count;
}

static int fromstream(void *context)
{
    return fgetc((dosfile *)context);
}

static void backtostream(int c, void *context)
{
    ungetc(c, (dosfile *)context);
}

extern "C" int scanf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int n = scanin(fromstream, backtostream, stdin, format, args);
    va_end(args);
    return n;
}

static int fromstring(void *context)
{
    const char **s = (const char **)context;
    return **s ? (unsigned char)*(*s)++ : -1;
}

static void backtostring(int, void *context)
{
    const char **s = (const char **)context;
    (*s)--;
}

extern "C" int sscanf(const char *s, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int n = scanin(fromstring, backtostring, &s, format, args);
    va_end(args);
    return n;
}

extern "C" void exit(int status)
{
    for (int i = 0; i < STREAMS; i++)
        if (i < 3)
            fflush(&files[i]);
        else if (files[i].handle >= 0)
            fclose(&files[i]);
    dos(0x4c00 | (status & 0xff), 0, 0, 0);
    for (;;) {
    }
}
