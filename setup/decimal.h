// The exact arithmetic of the calculator's exact report: whole numbers as
// rows of decimal digits in ten's complement, as the engine holds its rows,
// added and subtracted place by place from the units up, a carry out of the
// top place dropped. The rows are wider than the engine's: every value the
// calculator forms stays below 2^260 (79 digits), so with PLACES digits each
// is held exactly, its sign included, and its lowest 31 digits are what the
// engine, which keeps 31, holds of it. C89 on small integers only, so the
// DOS build needs no coprocessor for it.

#define PLACES 80      // digits of an exact row
#define ENGINEPLACES 31 // digits of an engine row

typedef struct {
    char d[PLACES]; // d[0] the units
} exactrow;

// *r = -*r: each digit from 9, plus one, which carries through the lowest
// digits that are 0 (they stay 0) into the first that is not (from 10).
static void negexact(exactrow *r)
{
    int i = 0;
    while (i < PLACES && r->d[i] == 0)
        i++;
    if (i == PLACES)
        return;
    r->d[i] = (char)(10 - r->d[i]);
    for (i++; i < PLACES; i++)
        r->d[i] = (char)(9 - r->d[i]);
}

static int isnegative(exactrow *r)
{
    return r->d[PLACES - 1] >= 5;
}

// The place of the highest digit of *r that is not 0; 0 for zero.
static int topplace(exactrow *r)
{
    int top = PLACES - 1;
    while (top > 0 && r->d[top] == 0)
        top--;
    return top;
}

// *r = n, the magnitude gathered unsigned so that the lowest long is reached.
static void setexact(exactrow *r, long n)
{
    uint32 u = n < 0 ? 0 - (uint32)n : (uint32)n;
    int i;
    for (i = 0; u; i++) {
        uint32 q = u / 10;
        r->d[i] = (char)(u - q * 10);
        u = q;
    }
    for (; i < PLACES; i++)
        r->d[i] = 0;
    if (n < 0)
        negexact(r);
}

// *r = *a + *b.
static void addexact(exactrow *r, exactrow *a, exactrow *b)
{
    int i, carry = 0;
    for (i = 0; i < PLACES; i++) {
        int t = a->d[i] + b->d[i] + carry;
        carry = t >= 10;
        r->d[i] = (char)(carry ? t - 10 : t);
    }
}

// *r = *a - *b.
static void subexact(exactrow *r, exactrow *a, exactrow *b)
{
    int i, borrow = 0;
    for (i = 0; i < PLACES; i++) {
        int t = a->d[i] - b->d[i] - borrow;
        borrow = t < 0;
        r->d[i] = (char)(borrow ? t + 10 : t);
    }
}

// *r = *a * *b: the magnitudes multiplied digit by digit, as far as their
// highest digits go, and the product negated where one factor is negative.
static void mulexact(exactrow *r, exactrow *a, exactrow *b)
{
    static exactrow x, y, product;
    int i, j, topx, topy;
    x = *a;
    y = *b;
    if (isnegative(&x))
        negexact(&x);
    if (isnegative(&y))
        negexact(&y);
    topx = topplace(&x);
    topy = topplace(&y);
    setexact(&product, 0L);
    for (j = 0; j <= topy; j++) {
        int digit = y.d[j], carry = 0;
        if (digit == 0)
            continue;
        for (i = j; i <= topx + j && i < PLACES; i++) {
            int t = product.d[i] + x.d[i - j] * digit + carry;
            carry = t / 10;
            product.d[i] = (char)(t - carry * 10);
        }
        for (; carry && i < PLACES; i++) {
            int t = product.d[i] + carry;
            carry = t == 10;
            product.d[i] = (char)(carry ? 0 : t);
        }
    }
    if (isnegative(a) != isnegative(b))
        negexact(&product);
    *r = product;
}

// *r as the engine must hold it, in decimal: the sign of the true value and
// its lowest 31 digits (a negative value is keyed as its size, then negated
// in ten's complement); 0 where those digits are all 0. *length is the
// number of digits of the true value.
static char *exacttext(exactrow *r, int *length)
{
    static exactrow size;
    static char text[ENGINEPLACES + 2];
    int top, k = 0;
    size = *r;
    if (isnegative(&size))
        negexact(&size);
    top = topplace(&size);
    *length = top + 1;
    if (top >= ENGINEPLACES)
        for (top = ENGINEPLACES - 1; top > 0 && size.d[top] == 0; top--)
            ;
    if (isnegative(r) && (top > 0 || size.d[0] != 0))
        text[k++] = '-';
    for (; top >= 0; top--)
        text[k++] = (char)('0' + size.d[top]);
    text[k] = 0;
    return text;
}
