// printf and scanf conversions for dosrt, independent of DOS.
//
// Everything is done with 32-bit integer arithmetic: the DOS build has no
// helper library, so a 64-bit division would not link. Whole numbers of any
// size, the 64-bit integers and the exact values of doubles, go through a
// small big-number type of 16-bit limbs, whose division by a small number
// never needs more than 32 bits.
#include "format.h"

namespace {

enum {
    LEFT = 1,   // '-': pad on the right
    PLUS = 2,   // '+': a sign on positive numbers too
    SPACE = 4,  // ' ': a blank where the sign of a positive number would be
    ZERO = 8,   // '0': pad with zeros after the sign
    ALT = 16,   // '#': 0x prefix, leading 0 in octal, point in %.0f
};

// Fraction digits computed exactly; a larger precision is filled with zeros.
const int MAXPREC = 40;

// A non-negative whole number of 16-bit limbs, least significant first: up
// to 2^1024 (the largest double) times 10^MAXPREC, and a little spare.
const int LIMBS = 76;
struct big {
    unsigned short limb[LIMBS];
    int n;  // limbs in use; limb[n - 1] is not 0 when n > 0
};

void bigset(big *b, unsigned lo, unsigned hi)
{
    b->limb[0] = (unsigned short)lo;
    b->limb[1] = (unsigned short)(lo >> 16);
    b->limb[2] = (unsigned short)hi;
    b->limb[3] = (unsigned short)(hi >> 16);
    b->n = 4;
    while (b->n > 0 && b->limb[b->n - 1] == 0)
        b->n--;
}

void bigmul(big *b, unsigned k)  // k < 65536
{
    unsigned carry = 0;
    for (int i = 0; i < b->n; i++) {
        unsigned t = b->limb[i] * k + carry;
        b->limb[i] = (unsigned short)t;
        carry = t >> 16;
    }
    if (carry)
        b->limb[b->n++] = (unsigned short)carry;
}

// Divides by k (2 .. 65535) and returns the remainder.
unsigned bigdiv(big *b, unsigned k)
{
    unsigned rest = 0;
    for (int i = b->n - 1; i >= 0; i--) {
        unsigned t = rest << 16 | b->limb[i];
        b->limb[i] = (unsigned short)(t / k);
        rest = t % k;
    }
    while (b->n > 0 && b->limb[b->n - 1] == 0)
        b->n--;
    return rest;
}

void bigshl(big *b, int s)
{
    if (b->n == 0)
        return;
    int whole = s / 16, part = s % 16;
    int n = b->n + whole + 1;
    for (int i = n - 1; i >= 0; i--) {
        int from = i - whole;
        unsigned hi = from < b->n && from >= 0 ? b->limb[from] : 0;
        unsigned lo = from - 1 < b->n && from >= 1 ? b->limb[from - 1] : 0;
        b->limb[i] = (unsigned short)((hi << 16 | lo) >> (16 - part));
    }
    b->n = n;
    while (b->n > 0 && b->limb[b->n - 1] == 0)
        b->n--;
}

int bigbit(const big *b, int i)
{
    return i / 16 < b->n ? b->limb[i / 16] >> (i % 16) & 1 : 0;
}

// Divides by 2^s and rounds to the nearest whole number, ties to even.
void bigshr(big *b, int s)
{
    int half = bigbit(b, s - 1);
    int below = 0;
    for (int i = 0; i < s - 1 && !below; i++)
        below = bigbit(b, i);
    int whole = s / 16, part = s % 16;
    int n = b->n - whole;
    if (n < 0)
        n = 0;
    for (int i = 0; i < n; i++) {
        unsigned lo = b->limb[i + whole];
        unsigned hi = i + whole + 1 < b->n ? b->limb[i + whole + 1] : 0;
        b->limb[i] = (unsigned short)((hi << 16 | lo) >> part);
    }
    b->n = n;
    while (b->n > 0 && b->limb[b->n - 1] == 0)
        b->n--;
    if (half && (below || (b->n > 0 && (b->limb[0] & 1)))) {
        int i = 0;
        while (i < b->n && b->limb[i] == 0xFFFF)
            b->limb[i++] = 0;
        if (i == b->n)
            b->limb[b->n++] = 1;
        else
            b->limb[i]++;
    }
}

// Writes the digits of b in the base, most significant first, into text
// and returns their count; 0 has no digits. b is used up.
int bigdigits(big *b, unsigned base, int upper, char *text)
{
    const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    int len = 0;
    while (b->n > 0)
        text[len++] = set[bigdiv(b, base)];
    for (int i = 0, j = len - 1; i < j; i++, j--) {
        char t = text[i];
        text[i] = text[j];
        text[j] = t;
    }
    return len;
}

int textlen(const char *s)
{
    int n = 0;
    while (s[n])
        n++;
    return n;
}

// The length modifier at *p, skipped: -2 hh, -1 h, 0 none, 1 l, 2 ll.
int lengthof(const char **p)
{
    const char *q = *p;
    int size = *q == 'h' ? (q[1] == 'h' ? -2 : -1) : *q == 'l' ? (q[1] == 'l' ? 2 : 1) : 0;
    *p = q + (size < 0 ? -size : size);
    return size;
}

struct sink {
    fmtput put;
    void *context;
    int count;
};

void emit(sink *o, int c, int times = 1)
{
    for (; times > 0; times--) {
        o->put(c, o->context);
        o->count++;
    }
}

// One converted field: the prefix (sign, 0x), zeros, the body and trailing
// zeros, padded to the width with blanks, or with zeros after the prefix.
void field(sink *o, const char *prefix, int zeros, const char *body, int len, int trail, int width,
           int flags)
{
    int plen = textlen(prefix);
    int pad = width - (plen + zeros + len + trail);
    if (!(flags & (LEFT | ZERO)))
        emit(o, ' ', pad);
    for (int i = 0; i < plen; i++)
        emit(o, prefix[i]);
    if ((flags & (LEFT | ZERO)) == ZERO)
        emit(o, '0', pad);
    emit(o, '0', zeros);
    for (int i = 0; i < len; i++)
        emit(o, body[i]);
    emit(o, '0', trail);
    if (flags & LEFT)
        emit(o, ' ', pad);
}

const char *signof(int negative, int flags)
{
    return negative ? "-" : flags & PLUS ? "+" : flags & SPACE ? " " : "";
}

void integer(sink *o, unsigned long long value, int negative, int conv, int flags, int width,
             int prec)
{
    unsigned base = conv == 'o' ? 8 : conv == 'x' || conv == 'X' || conv == 'p' ? 16 : 10;
    char text[24];
    big b;
    bigset(&b, (unsigned)value, (unsigned)(value >> 32));
    int len = bigdigits(&b, base, conv == 'X', text);
    if (prec < 0)
        prec = 1;
    else
        flags &= ~ZERO;
    int zeros = prec > len ? prec - len : 0;
    const char *prefix = conv == 'd' || conv == 'i' ? signof(negative, flags) : "";
    if ((flags & ALT) && conv == 'o' && zeros == 0)
        zeros = 1;
    if (((flags & ALT) && value != 0 && (conv == 'x' || conv == 'X')) || conv == 'p')
        prefix = conv == 'X' ? "0X" : "0x";
    field(o, prefix, zeros, text, len, 0, width, flags);
}

void floating(sink *o, double value, int conv, int flags, int width, int prec)
{
    union {
        double d;
        unsigned w[2];
    } bits;
    bits.d = value;
    int negative = bits.w[1] >> 31;
    int exponent = bits.w[1] >> 20 & 0x7FF;
    unsigned hi = bits.w[1] & 0xFFFFF, lo = bits.w[0];
    const char *prefix = signof(negative, flags);
    if (exponent == 0x7FF) {
        const char *name = hi | lo ? (conv == 'F' ? "NAN" : "nan") : (conv == 'F' ? "INF" : "inf");
        field(o, prefix, 0, name, 3, 0, width, flags & ~ZERO);
        return;
    }
    if (prec < 0)
        prec = 6;
    int exact = prec < MAXPREC ? prec : MAXPREC;

    // value = m * 2^e; the digits are those of m * 10^exact * 2^e, rounded.
    big b;
    if (exponent)
        hi |= 0x100000;
    else
        exponent = 1;
    int e = exponent - 1075;
    bigset(&b, lo, hi);
    for (int i = 0; i < exact; i++)
        bigmul(&b, 10);
    if (e > 0)
        bigshl(&b, e);
    else if (e < 0)
        bigshr(&b, -e);

    // At most 309 whole digits and the exact fraction digits, one point.
    char text[310 + MAXPREC + 2];
    char *digits = text + 1;
    int len = bigdigits(&b, 10, 0, digits);
    while (len < exact + 1) {  // at least one whole digit before the point
        for (int i = len; i > 0; i--)
            digits[i] = digits[i - 1];
        digits[0] = '0';
        len++;
    }
    int whole = len - exact;
    for (int i = 0; i < whole; i++)
        text[i] = digits[i];
    len = whole;
    if (prec > 0 || (flags & ALT))
        text[len++] = '.';
    len += exact;  // the fraction digits stay where they are
    field(o, prefix, 0, text, len, prec - exact, width, flags);
}

}  // namespace

int fmtout(fmtput put, void *context, const char *format, va_list args)
{
    sink o = {put, context, 0};
    for (const char *p = format; *p; p++) {
        if (*p != '%') {
            emit(&o, *p);
            continue;
        }
        const char *start = p++;
        int flags = 0;
        for (;; p++) {
            int f = *p == '-' ? LEFT : *p == '+' ? PLUS : *p == ' ' ? SPACE : *p == '0' ? ZERO
                  : *p == '#' ? ALT : 0;
            if (!f)
                break;
            flags |= f;
        }
        int width = 0;
        if (*p == '*') {
            width = va_arg(args, int);
            if (width < 0) {
                flags |= LEFT;
                width = -width;
            }
            p++;
        } else {
            while (*p >= '0' && *p <= '9')
                width = width * 10 + (*p++ - '0');
        }
        int prec = -1;
        if (*p == '.') {
            p++;
            prec = 0;
            if (*p == '*') {
                prec = va_arg(args, int);
                p++;
            } else {
                while (*p >= '0' && *p <= '9')
                    prec = prec * 10 + (*p++ - '0');
            }
        }
        int size = lengthof(&p);
        int conv = *p;
        switch (conv) {
        case 'd':
        case 'i': {
            long long v = size == 2 ? va_arg(args, long long)
                        : size == 1 ? va_arg(args, long)
                                    : va_arg(args, int);
            if (size == -1)
                v = (short)v;
            else if (size == -2)
                v = (signed char)v;
            unsigned long long u = v < 0 ? 0ull - (unsigned long long)v : (unsigned long long)v;
            integer(&o, u, v < 0, conv, flags, width, prec);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            unsigned long long v = size == 2 ? va_arg(args, unsigned long long)
                                 : size == 1 ? va_arg(args, unsigned long)
                                             : va_arg(args, unsigned);
            if (size == -1)
                v = (unsigned short)v;
            else if (size == -2)
                v = (unsigned char)v;
            integer(&o, v, 0, conv, flags, width, prec);
            break;
        }
        case 'p': {
            void *v = va_arg(args, void *);
            if (v)
                integer(&o, (unsigned long)v, 0, 'p', flags & LEFT, width, -1);
            else
                field(&o, "", 0, "(nil)", 5, 0, width, flags & LEFT);
            break;
        }
        case 'c': {
            char c = (char)va_arg(args, int);
            field(&o, "", 0, &c, 1, 0, width, flags & LEFT);
            break;
        }
        case 's': {
            const char *s = va_arg(args, const char *);
            if (!s)
                s = "(null)";
            int len = 0;
            while ((prec < 0 || len < prec) && s[len])
                len++;
            field(&o, "", 0, s, len, 0, width, flags & LEFT);
            break;
        }
        case 'f':
        case 'F':
            floating(&o, va_arg(args, double), conv, flags, width, prec);
            break;
        case '%':
            emit(&o, '%');
            break;
        default:  // not a conversion of ours: the text goes out as it stands
            for (const char *q = start; q <= p && *q; q++)
                emit(&o, *q);
            if (!*p)
                p--;
            break;
        }
    }
    return o.count;
}

namespace {

int iswhite(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int digitof(int c, int base)
{
    int d = c >= '0' && c <= '9' ? c - '0'
          : c >= 'a' && c <= 'f' ? c - 'a' + 10
          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                 : 99;
    return d < base ? d : -1;
}

struct source {
    scanget get;
    scanunget unget;
    void *context;
};

// Skips white space; returns the first other character, still unread, or -1.
int skipblank(source *in)
{
    int c;
    while ((c = in->get(in->context)) >= 0 && iswhite(c)) {
    }
    if (c >= 0)
        in->unget(c, in->context);
    return c;
}

// Reads a number of up to width characters. Returns 0 when no digit came.
int number(source *in, int base, int width, unsigned long long *value)
{
    int negative = 0, digits = 0;
    unsigned long long v = 0;
    int c = in->get(in->context);
    if ((c == '-' || c == '+') && width > 1) {
        negative = c == '-';
        width--;
        c = in->get(in->context);
    }
    for (; width > 0 && c >= 0; width--) {
        int d = digitof(c, base);
        if (d < 0)
            break;
        v = v * (unsigned)base + (unsigned)d;
        digits++;
        c = in->get(in->context);
    }
    if (c >= 0)
        in->unget(c, in->context);
    *value = negative ? 0ull - v : v;
    return digits > 0;
}

void store(void *target, int size, unsigned long long v)
{
    switch (size) {
    case -2: *(char *)target = (char)v; break;
    case -1: *(short *)target = (short)v; break;
    case 1: *(long *)target = (long)v; break;
    case 2: *(long long *)target = (long long)v; break;
    default: *(int *)target = (int)v; break;
    }
}

}  // namespace

int scanin(scanget get, scanunget unget, void *context, const char *format, va_list args)
{
    source in = {get, unget, context};
    int stored = 0, done = 0;  // items stored, conversions completed
    for (const char *p = format; *p; p++) {
        if (iswhite(*p)) {
            skipblank(&in);
            continue;
        }
        if (*p != '%' || p[1] == '%') {
            if (*p == '%') {
                p++;
                skipblank(&in);
            }
            int c = get(context);
            if (c != *p) {
                if (c < 0)
                    return done ? stored : -1;
                unget(c, context);
                return stored;
            }
            continue;
        }
        p++;
        int skip = *p == '*';
        if (skip)
            p++;
        int width = 0;
        while (*p >= '0' && *p <= '9')
            width = width * 10 + (*p++ - '0');
        int size = lengthof(&p);
        int conv = *p;
        if (conv != 'c' && skipblank(&in) < 0)
            return done ? stored : -1;
        if (conv == 'c') {
            char *out = skip ? 0 : va_arg(args, char *);
            if (width == 0)
                width = 1;
            for (int i = 0; i < width; i++) {
                int c = get(context);
                if (c < 0)
                    return done || i ? stored : -1;
                if (out)
                    out[i] = (char)c;
            }
        } else if (conv == 's') {
            char *out = skip ? 0 : va_arg(args, char *);
            int len = 0, c;
            while ((width == 0 || len < width) && (c = get(context)) >= 0) {
                if (iswhite(c)) {
                    unget(c, context);
                    break;
                }
                if (out)
                    out[len] = (char)c;
                len++;
            }
            if (out)
                out[len] = 0;
        } else if (conv == 'd' || conv == 'u' || conv == 'x' || conv == 'o') {
            unsigned long long v;
            int base = conv == 'x' ? 16 : conv == 'o' ? 8 : 10;
            if (!number(&in, base, width ? width : 0x7FFF, &v))
                return stored;
            if (!skip)
                store(va_arg(args, void *), size, v);
        } else {
            return stored;  // not a conversion of ours
        }
        done++;
        if (!skip)
            stored++;
    }
    return stored;
}
