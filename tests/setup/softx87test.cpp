// Tests of the DOS calculator's software arithmetic against the host's own
// long double, which has the same 64-bit significand and rounds to nearest
// with ties to even: every sum and product, the rounding to double and the
// printing of whole numbers; and the calculator itself built with it.

#define PORT_INT16 1
#define PORT_SOFTX87 1
#define main vantorsetmain
#include "vantorset.cpp"
#undef main

#include <gtest/gtest.h>

#include "rounds.h"

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

static_assert(LDBL_MANT_DIG == 64, "the reference needs a 64-bit significand");

namespace {

real toreal(long double v)
{
    real r{};
    r.sign = std::signbit(v);
    if (v == 0)
        return r;
    int e;
    long double f = std::frexp(std::fabs(v), &e); // [0.5, 1)
    unsigned long long m = (unsigned long long)std::ldexp(f, 64);
    r.exp = e - 1;
    for (int i = 0; i < 4; i++)
        r.m[i] = (limb)(m >> (48 - 16 * i));
    return r;
}

long double fromreal(const real &r)
{
    unsigned long long m = 0;
    for (int i = 0; i < 4; i++)
        m = m << 16 | r.m[i];
    long double v = std::ldexp((long double)m, r.exp - 63);
    return r.sign ? -v : v;
}

// The same value, and for a zero the same sign.
::testing::AssertionResult same(const real &got, long double want)
{
    long double v = fromreal(got);
    if (v == want && std::signbit(v) == std::signbit(want) && (v == 0) == (got.m[0] == 0)
        && (v == 0 || got.m[0] & 0x8000))
        return ::testing::AssertionSuccess();
    char text[200];
    std::snprintf(text, sizeof text, "got %La, expected %La", v, want);
    return ::testing::AssertionFailure() << text;
}

const long double two53 = std::ldexp(1.0L, 53), two64 = std::ldexp(1.0L, 64);
const long double top = std::ldexp(1.0L, 63); // the largest significand's value ...
const long double allones = two64 - 1;          // ... and 64 bits of ones

// Values of every kind the arithmetic meets: ties and carries at 53 and 64
// bits, signs and zeros, the 32-bit limits, the calculator's largest.
std::vector<long double> edges()
{
    std::vector<long double> v = {
        0.0L, -0.0L, 1, -1, 2, 3, 7, 2147483647.0L, -2147483648.0L, 2147483648.0L,
        two53 - 1, two53, two53 + 1, two53 + 2, two53 + 3, -two53 - 1,
        top, top + 1, allones, allones - 1, -allones, two64, two64 + 2, two64 * 3,
        std::ldexp(1.0L, 259), std::ldexp(allones, 195), -std::ldexp(1.0L, 200) * 1.5L,
        0.5L, std::ldexp(1.0L, -3), std::ldexp(3.0L, -70),
    };
    return v;
}

// Random values with 1 to 64 significant bits at exponents up to 2^270.
std::vector<long double> randoms(std::mt19937_64 &rng, int count)
{
    std::vector<long double> v;
    for (int i = 0; i < count; i++) {
        int bits = 1 + int(rng() % 64);
        unsigned long long m = rng() | 1ull << 63;
        m >>= 64 - bits;
        long double x = std::ldexp((long double)m, int(rng() % 271) - bits);
        v.push_back(rng() % 2 ? -x : x);
    }
    return v;
}

TEST(SoftX87, AddsAndSubtractsAsTheCoprocessorRounds)
{
    std::mt19937_64 rng(64);
    std::vector<long double> values = edges(), more = randoms(rng, 300);
    values.insert(values.end(), more.begin(), more.end());
    // Pairs close in size too, where subtraction cancels most bits.
    for (int i = 0; i < 200; i++) {
        long double a = values[rng() % values.size()];
        values.push_back(a + std::ldexp(a, -int(rng() % 70)));
    }
    for (long double a : values)
        for (long double b : {values[rng() % values.size()], values[rng() % values.size()],
                              -a, a, std::ldexp(a, -64), std::ldexp(a, -66), std::ldexp(a, -67),
                              std::ldexp(a, -68)}) {
            real ra = toreal(a), rb = toreal(b), r;
            wideadd(&r, &ra, &rb, 0);
            ASSERT_TRUE(same(r, a + b)) << (double)a << " + " << (double)b;
            wideadd(&r, &ra, &rb, 1);
            ASSERT_TRUE(same(r, a - b)) << (double)a << " - " << (double)b;
            wideadd(&ra, &ra, &rb, 0); // the result in place of an operand
            ASSERT_TRUE(same(ra, a + b));
        }
}

TEST(SoftX87, MultipliesAsTheCoprocessorRounds)
{
    std::mt19937_64 rng(128);
    std::vector<long double> values = edges(), more = randoms(rng, 300);
    values.insert(values.end(), more.begin(), more.end());
    for (long double a : values)
        for (long double b : {values[rng() % values.size()], values[rng() % values.size()],
                              a, -a, 0.0L, -0.0L, allones}) {
            real ra = toreal(a), rb = toreal(b), r;
            widemul(&r, &ra, &rb);
            ASSERT_TRUE(same(r, a * b)) << (double)a << " * " << (double)b;
        }
}

TEST(SoftX87, RoundsToDoubleToNearestWithTiesToEven)
{
    std::mt19937_64 rng(53);
    std::vector<long double> values = edges(), more = randoms(rng, 2000);
    values.insert(values.end(), more.begin(), more.end());
    // Just below, at and above each tie of the 53rd bit.
    for (int i = 0; i < 200; i++) {
        long double d = std::ldexp((long double)(rng() >> 11 | 1ull << 52), int(rng() % 200));
        long double ulp = std::ldexp(d, -53);
        for (long double x : {d + ulp / 2, d + ulp * 3 / 2, d + ulp / 2 + ulp / 1024,
                              d + ulp / 2 - ulp / 1024, -(d + ulp / 2)})
            values.push_back(x);
    }
    values.push_back(std::ldexp(allones, 10)); // all ones: rounds up to 2^74
    for (long double a : values) {
        real r = toreal(a);
        todouble(&r);
        ASSERT_TRUE(same(r, (long double)(double)a)) << (double)a;
    }
}

TEST(SoftX87, MakesEvery32BitIntegerExactly)
{
    for (long n : {0L, 1L, -1L, 2L, 65535L, 65536L, -65536L, 2147483647L, -2147483647L - 1,
                   123456789L, -987654321L}) {
        real r;
        fromint(&r, n);
        EXPECT_TRUE(same(r, (long double)n)) << n;
    }
}

TEST(SoftX87, PrintsWholeNumbersAsPrintfDoes)
{
    std::mt19937_64 rng(10);
    std::vector<double> values = {0.0, -0.0, 1, -1, 9, 10, 9999, 10000, 65536, 9007199254740991.0,
                                  9007199254740992.0, 9007199254740994.0, -9007199254740994.0,
                                  std::ldexp(1.0, 64), std::ldexp(1.0, 259), -std::ldexp(1.0, 260),
                                  std::ldexp(9007199254740991.0, 250)};
    for (int i = 0; i < 500; i++) {
        double x = std::ldexp((double)(rng() >> 11), int(rng() % 260) - 52);
        values.push_back(std::trunc(rng() % 2 ? -x : x));
    }
    for (double v : values) {
        char want[400];
        std::snprintf(want, sizeof want, "%.0f", v);
        real r = toreal(v);
        EXPECT_STREQ(whole(&r), want);
    }
}

// Whether the host's long double rounds f(), by its inexact flag.
template <class F> bool hostrounds(F f)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    f();
    return std::fetestexcept(FE_INEXACT) != 0;
}

// inexact is set exactly when the coprocessor would set its precision flag:
// by a sum, difference or product that its 64 bits cannot hold, and by a
// rounding to double that changes the value.
TEST(SoftX87, TellsWhenItRounds)
{
    std::mt19937_64 rng(87);
    std::vector<long double> values = edges(), more = randoms(rng, 300);
    values.insert(values.end(), more.begin(), more.end());
    int rounded = 0, exact = 0;
    for (long double a : values)
        for (long double b : {values[rng() % values.size()], values[rng() % values.size()],
                              -a, std::ldexp(a, -64), std::ldexp(a, -70), 3.0L}) {
            volatile long double va = a, vb = b, out;
            real ra = toreal(a), rb = toreal(b), r;
            inexact = 0;
            wideadd(&r, &ra, &rb, 0);
            bool want = hostrounds([&] { out = va + vb; });
            ASSERT_EQ(inexact != 0, want) << (double)a << " + " << (double)b;
            inexact = 0;
            wideadd(&r, &ra, &rb, 1);
            ASSERT_EQ(inexact != 0, hostrounds([&] { out = va - vb; })) << (double)a << " - " << (double)b;
            inexact = 0;
            widemul(&r, &ra, &rb);
            ASSERT_EQ(inexact != 0, hostrounds([&] { out = va * vb; })) << (double)a << " * " << (double)b;
            inexact = 0;
            r = ra;
            todouble(&r);
            volatile double d;
            ASSERT_EQ(inexact != 0, hostrounds([&] { d = (double)va; })) << (double)a << " to double";
            (want ? rounded : exact)++;
        }
    EXPECT_GT(rounded, 100);
    EXPECT_GT(exact, 100);
}

// The calculator with this arithmetic warns exactly when the host's x87,
// computing as the DOS build does, rounds a value that a setting depends
// on, on polynomials around 2^53.
TEST(SoftX87, CalculatorWarnsExactlyWhenASettingsValueWasRounded)
{
    std::mt19937_64 rng(2053);
    const long long bounds[] = {0, 9, 1 << 20, 2147483647};
    int warned = 0, quiet = 0;
    for (int i = 0; i < 600; i++) {
        long long c[8] = {};
        int n = 2 + int(rng() % 6);
        for (int k = 0; k < n; k++) {
            long long b = bounds[rng() % 4];
            c[k] = std::uniform_int_distribution<long long>(-b, b)(rng);
        }
        c[n] = std::uniform_int_distribution<long long>(1, 20)(rng) * (rng() % 2 ? -1 : 1);
        double edge = std::pow(std::ldexp(1.0, 53) / std::fabs((double)c[n]), 1.0 / n);
        long long x = (long long)(edge * std::uniform_real_distribution<double>(0.97, 1.03)(rng));
        x = std::min(x, 2147483647LL) * (rng() % 2 ? -1 : 1);
        order = (plain)n;
        for (int k = 0; k < 8; k++)
            coef[k] = (int32)c[k];
        xstart = (int32)x;
        tabulate();
        bool want = rounds(c, x, n, true);
        ASSERT_EQ(roundedsettings() != 0, want) << "order " << n << ", X = " << x;
        (want ? warned : quiet)++;
    }
    EXPECT_GT(warned, 100);
    EXPECT_GT(quiet, 100);
}

} // namespace
