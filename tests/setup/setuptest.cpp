// Tests of the setup calculator: its word conversion and Horner's rule called
// directly, and its echo and report through the built program, checked
// against exact integer arithmetic and the exact digits of the doubles.

#define main vantorsetmain
#include "vantorset.cpp"
#undef main

#include <gtest/gtest.h>

#include "rounds.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Ran {
    std::string out, err;
    int status;
};

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the built calculator with input on standard input.
Ran runcalc(const std::string &input)
{
    const char *base = getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/vantorset.XXXXXX";
    std::vector<char> name(dir.begin(), dir.end());
    name.push_back(0);
    if (!mkdtemp(name.data()))
        return {"", "mkdtemp failed", -1};
    dir = name.data();
    std::ofstream(dir + "/in", std::ios::binary) << input;
    std::string cmd = "'" VANTORSET "' <'" + dir + "/in' >'" + dir + "/out' 2>'" + dir + "/err'";
    int rc = system(cmd.c_str());
    Ran run{slurp(dir + "/out"), slurp(dir + "/err"), WIFEXITED(rc) ? WEXITSTATUS(rc) : -1};
    std::string clean = "rm -rf '" + dir + "'";
    if (system(clean.c_str()) != 0)
        ADD_FAILURE() << "could not remove " << dir;
    return run;
}

// The answers for a polynomial of order n: the order, c0 .. cn, then X.
std::string answers(int n, const std::vector<long long> &c, long long x)
{
    std::string s = std::to_string(n);
    for (int k = 0; k <= n; k++)
        s += " " + std::to_string(c[k]);
    return s + "\n" + std::to_string(x) + "\n";
}

// What the program printed after the starting-value prompt.
std::string reportof(const Ran &run)
{
    const std::string mark = "Starting value for X? \n";
    size_t at = run.out.find(mark);
    return at == std::string::npos ? "(no starting-value prompt)" : run.out.substr(at + mark.size());
}

// The exact decimal digits of a whole double, from its significand and
// exponent, with no help from printf.
std::string exactdigits(double v)
{
    int exp;
    double frac = std::frexp(std::fabs(v), &exp);
    unsigned long long mant = (unsigned long long)std::ldexp(frac, 53);
    exp -= 53;
    for (; exp < 0; exp++) // a whole number: the low bits shifted out are zero
        mant >>= 1;
    std::vector<unsigned> limbs; // base 10^9, lowest first
    for (; mant; mant /= 1000000000)
        limbs.push_back(unsigned(mant % 1000000000));
    for (; exp > 0; exp--) {
        unsigned carry = 0;
        for (unsigned &limb : limbs) {
            unsigned long long d = 2ull * limb + carry;
            limb = unsigned(d % 1000000000);
            carry = unsigned(d / 1000000000);
        }
        if (carry)
            limbs.push_back(carry);
    }
    if (limbs.empty())
        return "0";
    std::string s = std::to_string(limbs.back());
    for (size_t i = limbs.size() - 1; i-- > 0;) {
        std::string part = std::to_string(limbs[i]);
        s += std::string(9 - part.size(), '0') + part;
    }
    return v < 0 ? "-" + s : s;
}

TEST(SetupConvert, TakesTheNumberAtTheStartOfAWordWithinItsRange)
{
    const int i32lo = -2147483647 - 1, i32hi = 2147483647, i16lo = -32768, i16hi = 32767;
    struct Case {
        const char *word;
        int lo, hi;
        int kind;
        int number;
    } cases[] = {
        {"7", i32lo, i32hi, WRITTEN, 7},
        {"3rd", i32lo, i32hi, LEADING, 3},
        {"12abc", i32lo, i32hi, LEADING, 12},
        {"-3", i32lo, i32hi, WRITTEN, -3},
        {"+5", i32lo, i32hi, WRITTEN, 5},
        {"-0", i32lo, i32hi, WRITTEN, 0},
        {"007", i32lo, i32hi, WRITTEN, 7},
        {"5-3", i32lo, i32hi, LEADING, 5},
        {"0x10", i32lo, i32hi, LEADING, 0},
        {"2147483647", i32lo, i32hi, WRITTEN, 2147483647},
        {"-2147483648", i32lo, i32hi, WRITTEN, i32lo},
        {"2147483648", i32lo, i32hi, TOOBIG, 0},
        {"2147483648x", i32lo, i32hi, TOOBIG, 0},
        {"-2147483649", i32lo, i32hi, TOOBIG, 0},
        {"4294967298", i32lo, i32hi, TOOBIG, 0},
        {"99999999999999999999999", i32lo, i32hi, TOOBIG, 0},
        {"0000000000000000000042", i32lo, i32hi, WRITTEN, 42},
        {"32767", i16lo, i16hi, WRITTEN, 32767},
        {"-32768", i16lo, i16hi, WRITTEN, -32768},
        {"32768", i16lo, i16hi, TOOBIG, 0},
        {"-32769", i16lo, i16hi, TOOBIG, 0},
        {"65538", i16lo, i16hi, TOOBIG, 0},
        {"xyz", i32lo, i32hi, NONUMBER, 0},
        {"abc12", i32lo, i32hi, NONUMBER, 0},
        {"", i32lo, i32hi, NONUMBER, 0},
        {"-", i32lo, i32hi, NONUMBER, 0},
        {"+", i32lo, i32hi, NONUMBER, 0},
        {"--5", i32lo, i32hi, NONUMBER, 0},
        {"+-5", i32lo, i32hi, NONUMBER, 0},
        {"-x", i32lo, i32hi, NONUMBER, 0},
    };
    for (const Case &c : cases) {
        int32 number = 12345; // a word that is no number leaves this alone
        bool isnumber = c.kind == WRITTEN || c.kind == LEADING;
        EXPECT_EQ(convert(c.word, (int)strlen(c.word), c.lo, c.hi, &number), c.kind) << "word \"" << c.word << "\"";
        EXPECT_EQ(number, isnumber ? c.number : 12345) << "word \"" << c.word << "\"";
    }
}

TEST(SetupEcho, WritesEachTermByItsCoefficientAndPlace)
{
    struct Case {
        int order;
        std::vector<long long> coef; // c0 .. c<order>
        const char *line;
    } cases[] = {
        {2, {0, 0, 1}, "Y=X^2+0"},
        {3, {1, -2, 0, 1}, "Y=X^3-2*X+1"},
        {2, {0, 0, -1}, "Y=-X^2+0"},
        {4, {3, 5, -1, 1, -2}, "Y=-2*X^4+X^3-X^2+5*X+3"},
        {3, {0, 0, 1, 0}, "Y=+X^2+0"},
        {2, {5, 0, 0}, "Y=+5"},
        {2, {70000, 0, 1}, "Y=X^2+70000"},
        {2, {-40000, 0, 1}, "Y=X^2-40000"},
        {2, {0, 1, 1}, "Y=X^2+X+0"},
        {2, {0, -1, 1}, "Y=X^2-X+0"},
        {2, {0, 5, 1}, "Y=X^2+5*X+0"},
        {2, {0, -5, 1}, "Y=X^2-5*X+0"},
        {5, {0, 0, 0, 0, 0, 1}, "Y=X^5+0"},
        {5, {0, 0, 0, 0, 0, -1}, "Y=-X^5+0"},
        {5, {0, 0, 0, 0, 0, 3}, "Y=3*X^5+0"},
        {5, {0, 0, 0, 0, 0, -3}, "Y=-3*X^5+0"},
        {3, {0, 0, -1, 0}, "Y=-X^2+0"},
        {3, {0, 1, 0, 0}, "Y=+X+0"},
        {4, {0, 0, 7, 0, 0}, "Y=+7*X^2+0"},
        {4, {-1, 0, -3, 0, 2}, "Y=2*X^4-3*X^2-1"},
        {7, {1, 1, 1, 1, 1, 1, 1, 1}, "Y=X^7+X^6+X^5+X^4+X^3+X^2+X+1"},
        {2, {-2147483648LL, 2147483647, -2147483648LL}, "Y=-2147483648*X^2+2147483647*X-2147483648"},
    };
    for (const Case &c : cases) {
        Ran run = runcalc(answers(c.order, c.coef, 0));
        size_t at = run.out.find("\n\nY=");
        ASSERT_NE(at, std::string::npos) << run.out;
        size_t end = run.out.find('\n', at + 2);
        EXPECT_EQ(run.out.substr(at + 2, end - at - 2), c.line);
    }
}

TEST(SetupReport, EqualsExactBackwardDifferencesOfRandomPolynomials)
{
    const __int128 exact = (__int128)1 << 53;
    std::mt19937_64 rng(20261222);
    auto pick = [&](long long bound) {
        return std::uniform_int_distribution<long long>(-bound, bound)(rng);
    };
    const long long xbounds[] = {8, 100, 10000, 1000000, 2147483647};
    const long long cbounds[] = {0, 1, 9, 1000, 1 << 20, 2147483647};
    int checked = 0;
    while (checked < 200) {
        int n = 2 + int(rng() % 6);
        long long x = pick(xbounds[rng() % 5]);
        if (x < -2147483648LL)
            x = -2147483648LL;
        std::vector<long long> c(8, 0);
        for (int k = 0; k <= n; k++)
            c[k] = pick(cbounds[rng() % 6]);

        // Every partial result of Horner's rule and every cell of the table
        // must stay within 2^53 for the doubles to be exact. Checking each
        // step at once keeps the next product within 128 bits.
        bool fits = true;
        auto within = [&](__int128 v) { return fits = fits && v <= exact && v >= -exact; };
        __int128 table[8][8] = {};
        for (int i = 0; i < 8 && fits; i++) {
            __int128 t = x - 7 + i, v = c[7] * t;
            for (int k = 6; k >= 0 && within(v); k--)
                v = k ? (v + c[k]) * t : v + c[0];
            within(v);
            table[0][i] = v;
        }
        for (int r = 1; r < 8; r++)
            for (int col = 1; col < 8; col++)
                within(table[r][col] = table[r - 1][col] - table[r - 1][col - 1]);
        if (!fits)
            continue;
        checked++;

        std::string want;
        for (int r = n; r >= 1; r--)
            want += "d" + std::to_string(r) + ": " + std::to_string((long long)table[r][7]) + "\n";
        want += " T: " + std::to_string((long long)table[0][7]) + "\n";
        Ran run = runcalc(answers(n, c, x));
        ASSERT_EQ(reportof(run), want) << "answers: " << answers(n, c, x);
        ASSERT_EQ(run.status, 0);
    }
}

// Beyond 2^53 the values are no longer exact, but each line must still print
// the whole double that the computation holds, every digit of it.
TEST(SetupReport, PrintsEveryDigitOfValuesBeyondTheExactRange)
{
    struct Case {
        int n;
        std::vector<long long> c;
        long long x;
    };
    std::vector<Case> cases = {
        {7, std::vector<long long>(8, 2147483647), 2147483647},
        {7, std::vector<long long>(8, -2147483648LL), -2147483648LL},
        {7, {0, 0, 0, 0, 0, 0, 0, 1}, -2147483648LL},
        {7, {1, -1, 1, -1, 1, -1, 1, -1}, 2147483647},
        {2, {0, 0, 1}, 2147483647},
        {3, {-5, 0, 0, 3}, 123456789},
    };
    std::mt19937_64 rng(53);
    std::uniform_int_distribution<long long> any(-2147483648LL, 2147483647);
    for (int i = 0; i < 10; i++) {
        Case c{2 + int(rng() % 6), std::vector<long long>(8, 0), any(rng)};
        for (int k = 0; k <= c.n; k++)
            c.c[k] = any(rng);
        cases.push_back(c);
    }
    for (const Case &c : cases) {
        order = (plain)c.n;
        for (int k = 0; k < 8; k++)
            coef[k] = k < (int)c.c.size() ? (int)c.c[k] : 0;
        xstart = (int)c.x;
        tabulate();
        std::string want;
        for (int r = c.n; r >= 1; r--)
            want += "d" + std::to_string(r) + ": " + exactdigits(diff[r][7]) + "\n";
        want += " T: " + exactdigits(diff[0][7]) + "\n";
        EXPECT_EQ(reportof(runcalc(answers(c.n, c.c, c.x))), want) << "answers: " << answers(c.n, c.c, c.x);
    }
    EXPECT_EQ(exactdigits(std::ldexp(1.0, 80)), "1208925819614629174706176");
    EXPECT_EQ(exactdigits(-std::ldexp(1.0, 53) - 2), "-9007199254740994");
}

// Horner's rule in doubles stays within its rounding bound of the true value:
// at most about 2·7 rounding errors, each relative to the sum of the terms'
// magnitudes. The true value is taken in long double, 11 bits more precise.
TEST(SetupHorner, StaysWithinRoundingBoundOfTheTrueValue)
{
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<long long> any(-2147483648LL, 2147483647);
    const long double unit = std::ldexp(1.0L, -53);
    for (int i = 0; i < 2000; i++) {
        int c[8];
        for (int &ck : c)
            ck = (int)any(rng);
        long double x = (long double)(any(rng) >> (rng() % 32));
        long double truth = c[7], size = std::fabs((long double)c[7]);
        for (int k = 6; k >= 0; k--) {
            truth = truth * x + c[k];
            size = size * std::fabs(x) + std::fabs((long double)c[k]);
        }
        double xd = (double)x, v;
        horner(&v, &xd, c);
        long double got = v;
        EXPECT_LE(std::fabs(got - truth), 16 * unit * size) << "x = " << (double)x;
    }
}

// Random polynomials whose values lie around 2^53, where the first rounding
// comes: the leading coefficient small, the others of every size, and X
// about where the leading term reaches 2^53, of either sign.
struct Edge {
    int n;
    std::vector<long long> c;
    long long x;
};

Edge edgepolynomial(std::mt19937_64 &rng)
{
    const long long bounds[] = {0, 9, 1 << 20, 2147483647};
    Edge e{2 + int(rng() % 6), std::vector<long long>(8, 0), 0};
    for (int k = 0; k < e.n; k++) {
        long long b = bounds[rng() % 4];
        e.c[k] = std::uniform_int_distribution<long long>(-b, b)(rng);
    }
    e.c[e.n] = std::uniform_int_distribution<long long>(1, 9)(rng) * (rng() % 2 ? -1 : 1);
    double edge = std::pow(std::ldexp(1.0, 53) / std::fabs((double)e.c[e.n]), 1.0 / e.n);
    e.x = std::min((long long)(edge * std::uniform_real_distribution<double>(0.97, 1.03)(rng)),
                   2147483647LL) * (rng() % 2 ? -1 : 1);
    return e;
}

// The exact backward differences at X, table[r] the r-th and table[0] Y(X),
// for values that stay well within 128 bits.
std::vector<__int128> exactsettings(const std::vector<long long> &c, long long x)
{
    __int128 column[8];
    for (int i = 0; i < 8; i++) {
        __int128 t = x - 7 + i, v = c[7];
        for (int k = 6; k >= 0; k--)
            v = v * t + c[k];
        column[i] = v;
    }
    std::vector<__int128> out{column[7]};
    for (int r = 1; r < 8; r++) {
        for (int i = 7; i >= r; i--)
            column[i] -= column[i - 1];
        out.push_back(column[7]);
    }
    return out;
}

// The warning after the report: given exactly when a value that a printed
// setting depends on was rounded, as the host's floating-point unit tells,
// on polynomials around that edge; without it the settings are the exact
// differences. On standard error, in lines of at most 79 columns.
TEST(SetupWarning, IsGivenExactlyWhenASettingsValueWasRounded)
{
    std::mt19937_64 rng(2053);
    int warned = 0, quiet = 0;
    const std::string warning = roundedwarning;
    for (int i = 0; i < 600; i++) {
        Edge e = edgepolynomial(rng);
        bool want = rounds(e.c.data(), e.x, e.n, false);
        order = (plain)e.n;
        for (int k = 0; k < 8; k++)
            coef[k] = (int32)e.c[k];
        xstart = (int32)e.x;
        tabulate();
        ASSERT_EQ(roundedsettings() != 0, want) << "answers: " << answers(e.n, e.c, e.x);
        (want ? warned : quiet)++;
        if (!want) {
            std::vector<__int128> truth = exactsettings(e.c, e.x);
            for (int r = 0; r <= e.n; r++)
                ASSERT_EQ((__int128)diff[r][7], truth[r]) << "d" << r << ", answers: " << answers(e.n, e.c, e.x);
        }
        if (i % 20 == 0) { // the program itself, now and then
            Ran run = runcalc(answers(e.n, e.c, e.x));
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, want ? warning : "") << "answers: " << answers(e.n, e.c, e.x);
        }
    }
    EXPECT_GT(warned, 100);
    EXPECT_GT(quiet, 100);
    for (size_t at = 0, end; (end = warning.find('\n', at)) != std::string::npos; at = end + 1)
        EXPECT_LE(end - at, 79u) << warning.substr(at, end - at);
}

// Y = X^n on both sides of the first X from which a value that a setting
// depends on is rounded, for X of either sign: on the quiet side every
// setting is exact and no warning is given (X^2 from 94906266, even, is
// still exact; from -94906264 the values at X-7 .. X-3 are rounded, but no
// setting of order 2 takes them), on the other the warning is.
TEST(SetupWarning, StartsWhereASettingsValueIsRounded)
{
    struct Case {
        int n;
        long long quiet, warned;
    } cases[] = {{2, 94906266, 94906267}, {2, -94906264, -94906265}, {3, 208064, 208065},
                 {3, -208061, -208062},   {7, 190, 191},             {7, -183, -184}};
    for (const Case &c : cases) {
        std::vector<long long> coefs(8, 0);
        coefs[c.n] = 1;
        for (long long x : {c.quiet, c.warned}) {
            bool want = x == c.warned;
            EXPECT_EQ(rounds(coefs.data(), x, c.n, false), want) << "X^" << c.n << " from " << x;
            Ran run = runcalc(answers(c.n, coefs, x));
            EXPECT_EQ(run.err, want ? roundedwarning : "") << "X^" << c.n << " from " << x;
            if (want)
                continue;
            // Below 0, for orders 2 and 3, values that no setting takes
            // are rounded already; order 7 takes the values at every point.
            order = (plain)c.n;
            for (int k = 0; k < 8; k++)
                coef[k] = (int32)coefs[k];
            xstart = (int32)x;
            tabulate();
            bool elsewhere = false;
            for (auto &row : rounded)
                for (char cell : row)
                    elsewhere = elsewhere || cell;
            EXPECT_EQ(elsewhere, x < 0 && c.n < 7) << "X^" << c.n << " from " << x;
            std::vector<__int128> truth = exactsettings(coefs, x);
            std::string report;
            for (int r = c.n; r >= 0; r--)
                report += (r ? "d" + std::to_string(r) : std::string(" T")) + ": "
                    + std::to_string((long long)truth[r]) + "\n";
            EXPECT_EQ(reportof(run), report) << "X^" << c.n << " from " << x;
        }
    }
}

// After the report, each setting whose value as printed has more than the
// engine's 31 digits gets a note on standard error, highest difference
// first, before the warning; standard output stays the report alone. Y = X^4
// reaches 10^31 at X = 56234133.
TEST(SetupNotes, SayWhichSettingsPassTheEnginesDigits)
{
    std::vector<Edge> cases = {{4, {0, 0, 0, 0, 1, 0, 0, 0}, 56234132}, {4, {0, 0, 0, 0, 1, 0, 0, 0}, 56234133},
                               {7, std::vector<long long>(8, 2147483647), 2147483647}};
    std::mt19937_64 rng(31);
    std::uniform_int_distribution<long long> any(-2147483648LL, 2147483647);
    for (int i = 0; i < 10; i++) {
        Edge e{2 + int(rng() % 6), std::vector<long long>(8, 0), any(rng)};
        for (int k = 0; k <= e.n; k++)
            e.c[k] = any(rng);
        cases.push_back(e);
    }
    int noted = 0;
    for (const Edge &e : cases) {
        Ran run = runcalc(answers(e.n, e.c, e.x));
        std::string report = reportof(run), notes;
        for (size_t at = 0, end; (end = report.find('\n', at)) != std::string::npos; at = end + 1) {
            std::string line = report.substr(at, end - at);
            size_t colon = line.find(": ");
            size_t digits = line.size() - colon - 2 - (line[colon + 2] == '-');
            if (digits > 31)
                notes += "Note: " + line.substr(line[0] == ' ', colon - (line[0] == ' ')) + " has "
                    + std::to_string(digits) + " digits, more than the engine's 31.\n";
        }
        noted += notes != "";
        order = (plain)e.n;
        for (int k = 0; k < 8; k++)
            coef[k] = (int32)e.c[k];
        xstart = (int32)e.x;
        tabulate();
        EXPECT_EQ(run.err, notes + (roundedsettings() ? roundedwarning : "")) << "answers: " << answers(e.n, e.c, e.x);
    }
    EXPECT_EQ(runcalc(answers(4, cases[0].c, cases[0].x)).err.find("Note: T has"), std::string::npos);
    EXPECT_EQ(runcalc(answers(4, cases[1].c, cases[1].x)).err.find("Note: T has 32 digits"), 0u);
    EXPECT_GT(noted, 5);
}

// Each answer not taken as written gets one note on standard error, in
// order, each line at most 79 columns; standard output is what it would be
// without them.
TEST(SetupNotes, SayHowEachAnswerWasRead)
{
    struct Case {
        const char *answers, *notes;
    } cases[] = {
        {"2 0 0 1 10", ""},
        {"+2 -0 007 +1 10", ""},
        {"2rd 0 0 1 10", "Note: \"2rd\" read as 2\n"},
        {"99999 -1 - 2 0 0 1 1", "Note: the order must be 2 to 7\nNote: the order must be 2 to 7\n"
                                 "Note: \"-\" is not a number; the order must be 2 to 7\n"},
        {"2 0 0 1 -2147483649", "Note: -2147483649 does not fit in 32 bits; taken as 0\n"},
        {"2 2147483647x 0 1 1", "Note: \"2147483647x\" read as 2147483647\n"},
        {"2 0 0 1 \xe2\x88\x92" "5", "Note: \"\xe2\x88\x92" "5\" is not a number; taken as 0\n"},
        {"2 0 0 1 \x1b[A", "Note: \"?[A\" is not a number; taken as 0\n"},
        {"2 0 0 1 abcdefghijklmnopqrst", "Note: \"abcdefghijklmnopqrst\" is not a number; taken as 0\n"},
        {"2 0 0 1 abcdefghijklmnopqrstu", "Note: \"abcdefghijklmnopqrst\"... is not a number; taken as 0\n"},
        // 20 bytes would end inside the tenth two-byte letter: nine are shown.
        {"2 0 0 1 a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         "Note: \"a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\"... is not a number;"
         " taken as 0\n"},
    };
    for (const Case &c : cases) {
        Ran run = runcalc(std::string(c.answers) + "\n");
        EXPECT_EQ(run.err, c.notes) << "answers: " << c.answers;
        EXPECT_EQ(run.status, 0);
    }
    // The widest notes, of the longest word, of each kind.
    const std::string xs(178, 'x'), nines(178, '9');
    for (const std::string &answers : {"x" + xs + " 2 0 0 1 1", "2 0 0 1 -" + nines, "2 0 0 1 5" + xs}) {
        Ran run = runcalc(answers + "\n");
        EXPECT_NE(run.err, "");
        for (size_t at = 0, end; (end = run.err.find('\n', at)) != std::string::npos; at = end + 1)
            EXPECT_LE(end - at, 79u) << run.err.substr(at, end - at);
    }
    // Standard output as if the answers had been written as they were read.
    EXPECT_EQ(runcalc("3.7 1e3 0.5 abc 2x 99999999999\n").out, runcalc("3 1 0 0 2 0\n").out);
}

// A NUL byte is a character of its word like any other: the number stops
// there, the note shows it as '?', and what follows it stays in the word.
TEST(SetupNotes, TakeANulAsACharacterOfItsWord)
{
    using namespace std::string_literals;
    struct Case {
        std::string answers, notes, as; // as: the same answers as read
    } cases[] = {
        {"2\0" "5 0 0 1 10"s, "Note: \"2?5\" read as 2\n", "2 0 0 1 10"},
        {"2 0 0 1 1\0"s, "Note: \"1?\" read as 1\n", "2 0 0 1 1"},
        {"2 \0" "7 0 1 10"s, "Note: \"?7\" is not a number; taken as 0\n", "2 0 0 1 10"},
        {"2 0 0 1 \0"s, "Note: \"?\" is not a number; taken as 0\n", "2 0 0 1 0"},
    };
    for (const Case &c : cases) {
        Ran run = runcalc(c.answers + "\n"), plain = runcalc(c.as + "\n");
        EXPECT_EQ(run.err, c.notes) << "answers for " << c.as;
        EXPECT_EQ(run.out, plain.out) << "answers for " << c.as;
        EXPECT_EQ(run.status, 0);
    }
}

// A word longer than the 179 bytes of the answer is cut where the character
// that the 180th byte belongs to begins, so that both parts are whole UTF-8
// characters: here a constant that is no number, and its rest, the 1st
// order coefficient, quoted whole in its note. A byte that follows no
// character's start is cut at the 179th.
TEST(SetupNotes, CutALongWordBetweenCharacters)
{
    const std::string first = "Note: \"xxxxxxxxxxxxxxxxxxxx\"... is not a number; taken as 0\n";
    for (std::string character : {"\xc3\xa9", "\xe2\x82\xac", "\xf0\x9d\x84\x9e"})
        for (size_t inside = 1; inside < character.size(); inside++) {
            std::string word = std::string(179 - inside, 'x') + character + "7";
            Ran run = runcalc("2 " + word + " 1 10\n");
            EXPECT_EQ(run.err, first + "Note: \"" + character + "7\" is not a number; taken as 0\n")
                << character.size() << "-byte character, " << inside << " byte(s) of it in the answer";
            EXPECT_EQ(run.out, runcalc("2 0 0 1 10\n").out);
        }
    Ran run = runcalc("2 " + std::string(179, 'x') + "\x80\x80 1 10\n");
    EXPECT_EQ(run.err, first + "Note: \"\x80\x80\" is not a number; taken as 0\n");
}

} // namespace
