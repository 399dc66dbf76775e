// The calculator's arithmetic in software, for the DOS build on any 8086,
// which need not have a maths coprocessor. It gives what a coprocessor does
// at its working precision: each sum and product formed with a 64-bit
// significand, rounded to nearest with ties to even, and rounded once more,
// to the 53 bits of a double, where the calculator stores the value. Written
// in C89 on 16- and 32-bit unsigned integers; an unsigned long is at least
// 32 bits on every compiler, which is all the products and quotients need.
//
// Only what the calculator uses: a 32-bit integer made real, add, subtract
// and multiply at working precision, the rounding to double, whether any of
// them rounded (inexact, as a coprocessor's precision flag), and a whole
// number written out in decimal. Every value is finite, and the calculator's
// are whole numbers below 2^260, so there is no infinity, no NaN and nothing
// below 1 but zero to look after.

typedef unsigned short limb;    // 16 bits
typedef unsigned long dword;    // 32 bits at least

// A real is m * 2^(exp - 63), with m the 64-bit significand in four words,
// most significant first, its top bit set; zero has m = 0.
typedef struct {
    int sign;   // 1 for a negative value (zero may carry either sign)
    int exp;
    limb m[4];
} real;

static int inexact; // 1 once a result has been rounded, at either precision

// Significant bits at working precision and in a double.
#define WIDE 64
#define DOUBLE 53

// The n words of b moved s bits towards the most significant end (left) or
// the least (right), zeros shifted in. 16-bit operations only: a shift of a
// long is a loop on the 8086.
static void shiftleft(limb *b, int n, int s)
{
    int q = s / 16, i;
    s %= 16;
    for (i = 0; i < n; i++) {
        limb hi = i + q < n ? b[i + q] : 0;
        limb lo = i + q + 1 < n ? b[i + q + 1] : 0;
        b[i] = s ? (limb)(hi << s | lo >> (16 - s)) : hi;
    }
}

static void shiftright(limb *b, int n, int s)
{
    int q = s / 16, i;
    s %= 16;
    for (i = n - 1; i >= 0; i--) {
        limb hi = i - q - 1 >= 0 ? b[i - q - 1] : 0;
        limb lo = i - q >= 0 ? b[i - q] : 0;
        b[i] = s ? (limb)(lo >> s | hi << (16 - s)) : lo;
    }
}

static int iszero(real *r)
{
    return r->m[0] == 0;
}

// Keeps the leading bits of *r's significand, rounded to nearest with ties
// to even; extra holds the 16 bits that follow the significand, and sticky
// is 1 when any bit after those is set. Sets inexact when a bit let go is.
static void keep(real *r, int bits, limb extra, int sticky)
{
    int k = bits / 16, i, lastword = (bits - 1) / 16;
    limb half = (limb)(0x8000 >> bits % 16), last = (limb)(0x8000 >> (bits - 1) % 16);
    limb first = k < 4 ? r->m[k] : extra;
    int above = (first & half) != 0;
    int below = sticky || (first & (half - 1)) || (k < 4 && extra);
    dword carry;
    for (i = k + 1; i < 4; i++)
        if (r->m[i])
            below = 1;
    if (above || below)
        inexact = 1;
    r->m[lastword] &= (limb)~(last - 1);
    for (i = lastword + 1; i < 4; i++)
        r->m[i] = 0;
    if (above && (below || (r->m[lastword] & last))) {
        carry = last;
        for (i = lastword; i >= 0 && carry; i--) {
            carry += r->m[i];
            r->m[i] = (limb)carry;
            carry >>= 16;
        }
        if (carry) { // all ones rounded up: the next power of two
            r->m[0] = 0x8000;
            r->exp++;
        }
    }
}

// *r = the n-limb number b, whose top bit stands for 2^top, rounded to
// working precision. A zero b gives +0.
static void roundwide(real *r, limb *b, int n, int top, int sign)
{
    limb w[5], bit;
    int s = 0, i, k, sticky = 0;
    for (; n > 0 && b[0] == 0; b++, n--)
        top -= 16;
    r->sign = n ? sign : 0;
    if (n == 0) {
        r->exp = 0;
        for (i = 0; i < 4; i++)
            r->m[i] = 0;
        return;
    }
    for (bit = 0x8000; !(b[0] & bit); bit >>= 1)
        s++;
    // The leading 80 bits, the top one set; whether any bit after them is.
    for (k = 0; k < 5; k++) {
        limb hi = k < n ? b[k] : 0;
        limb lo = k + 1 < n ? b[k + 1] : 0;
        w[k] = s ? (limb)(hi << s | lo >> (16 - s)) : hi;
    }
    if (n > 5 && (limb)(b[5] << s))
        sticky = 1;
    for (i = 6; i < n; i++)
        if (b[i])
            sticky = 1;
    for (i = 0; i < 4; i++)
        r->m[i] = w[i];
    r->exp = top - s;
    keep(r, WIDE, w[4], sticky);
}

// *r = n, exactly.
static void fromint(real *r, long n)
{
    dword u = n < 0 ? 0 - (dword)n : (dword)n;
    int s = 0;
    limb bit;
    r->sign = n < 0;
    r->exp = 31;
    r->m[0] = (limb)(u >> 16);
    r->m[1] = (limb)u;
    r->m[2] = r->m[3] = 0;
    if (r->m[0] == 0) {
        r->m[0] = r->m[1];
        r->m[1] = 0;
        r->exp = 15;
    }
    if (r->m[0] == 0) {
        r->sign = 0;
        return;
    }
    for (bit = 0x8000; !(r->m[0] & bit); bit >>= 1)
        s++;
    shiftleft(r->m, 2, s);
    r->exp -= s;
}

// Whether |a| < |b|.
static int smaller(real *a, real *b)
{
    int i;
    if (iszero(a) || iszero(b))
        return iszero(a) && !iszero(b);
    if (a->exp != b->exp)
        return a->exp < b->exp;
    for (i = 0; i < 4; i++)
        if (a->m[i] != b->m[i])
            return a->m[i] < b->m[i];
    return 0;
}

// *r = a + b, or a - b when negate is 1, at working precision. The smaller
// operand, shifted to the larger one's places, is added or taken away
// exactly in ten words; an operand whose top bit lies more than 66 places
// below the larger one's cannot move its rounding, but makes it inexact.
static void wideadd(real *r, real *a, real *b, int negate)
{
    limb s[10], t[10];
    real *big = a, *small = b;
    int bigsign = a->sign, smallsign = b->sign ^ negate;
    int i, d, q, carry;
    if (smaller(a, b)) {
        big = b;
        small = a;
        bigsign = smallsign;
        smallsign = a->sign;
    }
    if (iszero(small)) {
        // Of two zeros, only -0 + -0 is -0 when rounding to nearest.
        i = iszero(big) ? bigsign & smallsign : bigsign;
        *r = *big;
        r->sign = i;
        return;
    }
    d = big->exp - small->exp;
    if (d > 66) {
        *r = *big;
        r->sign = bigsign;
        inexact = 1;
        return;
    }
    for (i = 0; i < 10; i++)
        s[i] = t[i] = 0;
    q = 1 + d / 16;
    d %= 16;
    for (i = 0; i < 4; i++) {
        s[i + 1] = big->m[i];
        t[q + i] |= (limb)(small->m[i] >> d);
        if (d)
            t[q + i + 1] |= (limb)(small->m[i] << (16 - d));
    }
    carry = 0; // or the borrow
    for (i = 9; i >= 0; i--) {
        limb x;
        int out;
        if (bigsign == smallsign) {
            x = (limb)(s[i] + t[i] + carry);
            out = carry ? x <= s[i] : x < s[i];
        } else {
            x = (limb)(s[i] - t[i]);
            out = s[i] < t[i];
            if (carry) {
                out |= x == 0;
                x = (limb)(x - 1);
            }
        }
        s[i] = x;
        carry = out;
    }
    roundwide(r, s, 10, big->exp + 16, bigsign);
}

// *r = a * b at working precision: the whole 128-bit product, then rounded.
static void widemul(real *r, real *a, real *b)
{
    limb p[8];
    int i, j;
    dword t;
    if (iszero(a) || iszero(b)) {
        fromint(r, 0L);
        r->sign = a->sign ^ b->sign;
        return;
    }
    for (i = 0; i < 8; i++)
        p[i] = 0;
    for (i = 3; i >= 0; i--) {
        t = 0;
        for (j = 3; j >= 0; j--) {
            t = (dword)a->m[i] * b->m[j] + p[i + j + 1] + (t >> 16);
            p[i + j + 1] = (limb)t;
        }
        p[i] = (limb)(t >> 16);
    }
    roundwide(r, p, 8, a->exp + b->exp + 1, a->sign ^ b->sign);
}

// *r rounded to a double.
static void todouble(real *r)
{
    if (!iszero(r))
        keep(r, DOUBLE, 0, 0);
}

// The calculator's operations, each stored as a double.

static void addint(real *r, long n) // r = r + n
{
    real c;
    fromint(&c, n);
    wideadd(r, r, &c, 0);
    todouble(r);
}

static void timesint(real *r, long c, real *x) // r = c * x
{
    real w;
    fromint(&w, c);
    widemul(r, &w, x);
    todouble(r);
}

static void step(real *r, long c, real *x) // r = (r + c) * x
{
    real w;
    fromint(&w, c);
    wideadd(&w, r, &w, 0);
    widemul(r, &w, x);
    todouble(r);
}

static void minus(real *r, real *a, real *b) // r = a - b
{
    wideadd(r, a, b, 1);
    todouble(r);
}

// The whole number *r (below 2^319) in decimal, a negative one with a
// leading minus, as printf's "%.0f" writes it. Bits below the units, which
// the calculator's values never have, are dropped.
#define WHOLEWORDS 20
static char *whole(real *r)
{
    static char text[100];
    char digits[100];
    limb b[WHOLEWORDS];
    int i, k, n = 0, first, shift = r->exp - 63;
    dword rest;
    for (i = 0; i < WHOLEWORDS; i++)
        b[i] = i < WHOLEWORDS - 4 || iszero(r) ? 0 : r->m[i - (WHOLEWORDS - 4)];
    if (shift >= 0)
        shiftleft(b, WHOLEWORDS, shift);
    else
        shiftright(b, WHOLEWORDS, -shift);
    // Four digits at a time, the lowest first, by long division by 10000.
    for (first = 0; first < WHOLEWORDS && b[first] == 0; first++)
        ;
    do {
        rest = 0;
        for (i = first; i < WHOLEWORDS; i++) {
            rest = rest << 16 | b[i];
            b[i] = (limb)(rest / 10000);
            rest %= 10000;
        }
        for (k = 0; k < 4; k++) {
            digits[n++] = (char)('0' + rest % 10);
            rest /= 10;
        }
        while (first < WHOLEWORDS && b[first] == 0)
            first++;
    } while (first < WHOLEWORDS);
    while (n > 1 && digits[n - 1] == '0')
        n--;
    k = 0;
    if (r->sign)
        text[k++] = '-';
    while (n > 0)
        text[k++] = digits[--n];
    text[k] = 0;
    return text;
}
