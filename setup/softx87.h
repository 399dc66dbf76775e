// The calculator's arithmetic in software, for the DOS build on any 8086,
// which need not have a maths coprocessor. It gives what a coprocessor does
// at its working precision: each sum and product formed with a 64-bit
// significand, rounded to nearest with ties to even, and rounded once more,
// to the 53 bits of a double, where the calculator stores the value. Written
// in C89 on 16- and 32-bit unsigned integers; an unsigned long is at least
// 32 bits on every compiler, which is all the products and quotients need.
//
// Only what the calculator uses: a 32-bit integer made real, add, subtract
// and multiply at working precision, the rounding to double, and a whole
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

// Significant bits at working precision and in a double.
#define WIDE 64
#define DOUBLE 53

// The n words of b moved s bits towards the most significant end (left) or
// the least (right), zeros shifted in.
static void shiftleft(limb *b, int n, int s)
{
    int q = s / 16, i;
    s %= 16;
    for (i = 0; i < n; i++) {
        dword hi = i + q < n ? b[i + q] : 0;
        dword lo = i + q + 1 < n ? b[i + q + 1] : 0;
        b[i] = (limb)((hi << 16 | lo) >> (16 - s));
    }
}

static void shiftright(limb *b, int n, int s)
{
    int q = s / 16, i;
    s %= 16;
    for (i = n - 1; i >= 0; i--) {
        dword hi = i - q - 1 >= 0 ? b[i - q - 1] : 0;
        dword lo = i - q >= 0 ? b[i - q] : 0;
        b[i] = (limb)((hi << 16 | lo) >> s);
    }
}

static int iszero(real *r)
{
    return r->m[0] == 0;
}

// *r = the n-limb number b, whose top bit stands for 2^top, rounded to bits
// significant bits, to nearest with ties to even; b is used up. A zero b
// gives +0.
static void roundto(real *r, limb *b, int n, int top, int bits, int sign)
{
    int z = 0, i, k, lastword;
    limb half, last;
    int above, below = 0;
    dword carry;
    for (i = 0; i < n && b[i] == 0; i++)
        z += 16;
    if (i == n) {
        r->sign = 0;
        r->exp = 0;
        for (i = 0; i < 4; i++)
            r->m[i] = 0;
        return;
    }
    for (half = 0x8000; !(b[i] & half); half >>= 1)
        z++;
    shiftleft(b, n, z);

    // The first bit dropped, and whether any below it is set.
    k = bits / 16;
    half = (limb)(0x8000 >> bits % 16);
    above = k < n && (b[k] & half);
    if (k < n && (b[k] & (half - 1)))
        below = 1;
    for (i = k + 1; i < n; i++)
        if (b[i])
            below = 1;
    // The last bit kept.
    lastword = (bits - 1) / 16;
    last = (limb)(0x8000 >> (bits - 1) % 16);
    for (i = 0; i < 4; i++)
        r->m[i] = i >= n || i > lastword ? 0 : i < lastword ? b[i] : (limb)(b[i] & ~(last - 1));
    if (above && (below || (r->m[lastword] & last))) {
        carry = last;
        for (i = lastword; i >= 0 && carry; i--) {
            carry += r->m[i];
            r->m[i] = (limb)carry;
            carry >>= 16;
        }
        if (carry) { // all ones rounded up: the next power of two
            r->m[0] = 0x8000;
            top++;
        }
    }
    r->sign = sign;
    r->exp = top - z;
}

// *r = n, exactly.
static void fromint(real *r, long n)
{
    limb b[2];
    dword u = n < 0 ? 0 - (dword)n : (dword)n;
    b[0] = (limb)(u >> 16);
    b[1] = (limb)u;
    roundto(r, b, 2, 31, WIDE, n < 0);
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
// exactly in ten words; one more than 66 places below the larger one's top
// bit cannot move its rounding.
static void wideadd(real *r, real *a, real *b, int negate)
{
    limb s[10], t[10];
    real *big = a, *small = b;
    int bigsign = a->sign, smallsign = b->sign ^ negate;
    int i, d;
    dword carry;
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
        return;
    }
    for (i = 0; i < 10; i++)
        s[i] = t[i] = 0;
    for (i = 0; i < 4; i++) {
        s[i + 1] = big->m[i];
        t[i + 1] = small->m[i];
    }
    shiftright(t, 10, d);
    carry = 0;
    for (i = 9; i >= 0; i--) {
        if (bigsign == smallsign) {
            carry += (dword)s[i] + t[i];
            s[i] = (limb)carry;
            carry >>= 16;
        } else {
            // carry holds the borrow
            dword take = (dword)t[i] + carry;
            carry = s[i] < take;
            s[i] = (limb)(s[i] + 0x10000L - take);
        }
    }
    roundto(r, s, 10, big->exp + 16, WIDE, bigsign);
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
    roundto(r, p, 8, a->exp + b->exp + 1, WIDE, a->sign ^ b->sign);
}

// *r rounded to a double.
static void todouble(real *r)
{
    limb b[4];
    int i;
    if (iszero(r))
        return;
    for (i = 0; i < 4; i++)
        b[i] = r->m[i];
    roundto(r, b, 4, r->exp, DOUBLE, r->sign);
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

// Whether |r| has reached 2^53, from where doubles no longer hold every
// whole number.
static int huge(real *r)
{
    return !iszero(r) && r->exp >= 53;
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
