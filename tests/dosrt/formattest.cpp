// dosrt's printf and scanf engines, built for the host, against the host C
// library's own results for the same formats and values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "format.h"

namespace {

// The sink handed to fmtout. Its context must be the address of a std::string, as format passes
// it, because the cast has no way to check.
void tostring(int c, void *context)
{
    static_cast<std::string *>(context)->push_back(static_cast<char>(c));
}

// dosrt's result and the host's, each with its returned count.
struct both {
    std::string ours, host;
    int ourcount, hostcount;
};

// Runs one format and its values through fmtout and vsnprintf, keeping each one's text and
// returned count apart so that EXPECT_SAME can compare both.
both format(const char *fmt, ...)
{
    both r;
    va_list args, copy;
    va_start(args, fmt);
    // The copy is taken before fmtout reads args, since a va_list that has been walked cannot be
    // walked again for the host.
    va_copy(copy, args);
    r.ourcount = fmtout(tostring, &r.ours, fmt, args);
    char buf[2048];
    r.hostcount = vsnprintf(buf, sizeof buf, fmt, copy);
    // vsnprintf returns the full length even when it had to cut the text, so the length is limited
    // to the 2047 characters buf can hold. Assigning by length also keeps a NUL in the middle,
    // such as the one "%c" writes for 0.
    r.host.assign(buf, std::min<size_t>(r.hostcount, sizeof buf - 1));
    va_end(copy);
    va_end(args);
    return r;
}

// The argument is evaluated once, into r_, so each case is formatted a single time. The do-while
// makes it one statement, fit for a loop body without braces, and what stays unparenthesised so
// that f << " " << d continues the message stream.
#define EXPECT_SAME(r, what)                                  \
    do {                                                      \
        both r_ = (r);                                        \
        EXPECT_EQ(r_.ours, r_.host) << what;                  \
        EXPECT_EQ(r_.ourcount, r_.hostcount) << what;         \
    } while (0)

double frombits(uint64_t bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Doubles with every exponent and random significands, both signs.
TEST(DosrtPrintf, WholeNumberOfAnyDoubleIsExact)
{
    std::mt19937_64 rng(6);
    for (int i = 0; i < 20000; i++) {
        // The mask clears the 11 exponent bits and keeps sign and significand. The new exponent
        // runs from 0 to 0x7FE, so subnormals can occur but infinities and NaNs, which need 0x7FF,
        // cannot.
        double d = frombits((rng() & ~(0x7FFull << 52)) | (rng() % 0x7FF) << 52);
        EXPECT_SAME(format("%.0f", d), d);
        // A point without digits means precision 0, and neither l nor a minus without a width
        // changes the result, so this must give the same text as "%.0f".
        EXPECT_SAME(format("%-.lf", d), d);
    }
}

// The calculator's values beyond 2^53: products of whole numbers up to
// about 1e78, and the neighbours of powers of two and ten.
TEST(DosrtPrintf, LargeWholeNumbersKeepEveryDigit)
{
    std::mt19937_64 rng(53);
    for (int i = 0; i < 5000; i++) {
        double d = static_cast<double>(static_cast<int32_t>(rng()));
        int factors = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < factors; k++)
            d *= static_cast<double>(static_cast<int32_t>(rng()));
        // With the first value there are two to nine factors of up to 2^31 each, so a product can
        // reach 2^279, about 1e84; the largest are left out here.
        if (std::fabs(d) > 1e79)
            continue;
        EXPECT_SAME(format("%-.lf", d), d);
    }
    for (int e = 50; e < 1024; e++) {
        double p = std::ldexp(1.0, e);
        // Up to 2^52 a neighbour can still have a fraction: 2^52 - 0.5 is a tie and rounds up to
        // the even 2^52, while 2^51 + 0.5 rounds down to 2^51.
        for (double d : {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL), -p})
            EXPECT_SAME(format("%.0f", d), d);
    }
    // Not all of these literals are exact doubles: 9007199254740993 is 2^53 + 1 and is stored as
    // 9007199254740992, which is what must be printed.
    for (double d : {1e22, 1e23, 1e78, 9007199254740993.0, DBL_MAX, -DBL_MAX})
        EXPECT_SAME(format("%.0f", d), d);
}

// Fractions: the exact decimal value rounded half to even at the precision.
TEST(DosrtPrintf, FractionsRoundLikeTheHostLibrary)
{
    // At "%.0f" 0.5, 1.5 and 2.5 give 0, 2 and 2. 2.675 only looks like a tie: its stored value
    // lies just below, so "%.2f" gives 2.67.
    const double ties[] = {0.5, 1.5, 2.5, -0.5, -2.5, 0.125, 0.375, 2.675, 1e-5, 0.0, -0.0,
                           0.4, -0.4, 0.6, 999.5, 1000.5, DBL_MIN, 5e-324, 1.0 / 3};
    const char *formats[] = {"%.0f", "%.1f", "%.2f", "%f", "%.10f", "%.17f", "%.40f"};
    for (double d : ties)
        for (const char *f : formats)
            EXPECT_SAME(format(f, d), f << " " << d);
    std::mt19937_64 rng(17);
    std::uniform_int_distribution<int> prec(0, 40);
    for (int i = 0; i < 20000; i++) {
        // Exponents around the point, where the digits of a fraction show.
        double d = frombits((rng() & ~(0x7FFull << 52)) | (960 + rng() % 160) << 52);
        // The precision must be an int, because the star in "%.*f" fetches an int from the
        // arguments ahead of the double.
        int p = prec(rng);
        EXPECT_SAME(format("%.*f", p, d), p << " " << d);
    }
}

TEST(DosrtPrintf, FloatingFlagsWidthsAndSpecials)
{
    const char *formats[] = {"%+.0f", "% .1f", "%010.2f", "%-10.3f|", "%#.0f", "%12f", "%-+8.0f|",
                             "%08.0f", "%F", "%5.0f", "%+5f"};
    // Negative zero keeps its sign, and infinities and NaN are padded with blanks even where the
    // format has the 0 flag.
    const double values[] = {0.0, -0.0, 3.25, -3.5, 123456.789, -1e20, HUGE_VAL, -HUGE_VAL, NAN};
    for (const char *f : formats)
        for (double d : values)
            EXPECT_SAME(format(f, d), f << " " << d);
}

TEST(DosrtPrintf, IntegersWithFlagsWidthsAndLengths)
{
    // Zero is the special value here: "%.0d" prints nothing for it, but "%#.0o" still prints one
    // 0. "%%d%d" must give a literal %d and then the number.
    const char *formats[] = {"%d", "%+d", "% d", "%5d", "%-5d|", "%05d", "%.3d", "%.0d", "%8.3d",
                             "%-+6d|", "%i", "%u", "%x", "%X", "%#x", "%#X", "%o", "%#o",
                             "%#.0o", "%hd", "%hhd", "%hu", "%hhx", "%c", "%%d%d"};
    const int values[] = {0, 1, -1, 42, -42, 255, 65535, 65536, -32768, INT_MAX, INT_MIN};
    for (const char *f : formats)
        for (int v : values)
            EXPECT_SAME(format(f, v), f << " " << v);
    // 4294967296 is 2^32, whose low 32 bits are all zero, so an engine that dropped the upper half
    // would print 0.
    const long long wide[] = {0, -1, LLONG_MAX, LLONG_MIN, 1234567890123456789LL, 4294967296LL};
    for (long long v : wide) {
        EXPECT_SAME(format("%lld|%+lld|%llx|%llo|%llu", v, v, v, v, v), v);
        EXPECT_SAME(format("%ld %lx", static_cast<long>(v), static_cast<long>(v)), v);
    }
    // A negative width from a star means left-justified, so the last field is 42 followed by four
    // blanks; the precision 4 turns 7 into 0007.
    EXPECT_SAME(format("[%*d] [%-*d] [%.*d] [%*d]", 6, 42, 6, 42, 4, 7, -6, 42), "stars");
}

TEST(DosrtPrintf, StringsCharactersAndLiteralText)
{
    EXPECT_SAME(format("%s|%10s|%-10s|%.2s|%5.1s|", "hello", "hi", "hi", "hello", "abc"), "s");
    EXPECT_SAME(format("%c%c%5c|%-3c|", 'a', 0x7e, 'z', 'q'), "c");
    EXPECT_SAME(format("Enter coefficient of %d%s order term: ", 3, "rd"), "prompt");
    EXPECT_SAME(format("no conversions at all\n"), "plain");
    EXPECT_SAME(format("100%%"), "percent");
    const void *p = &p;
    // The C standard leaves the text of "%p" to the library, so this case holds dosrt to the
    // host's form, null pointer included.
    EXPECT_SAME(format("%p %p", p, static_cast<void *>(nullptr)), "pointers");
}

// dosrt's scanner and the host's sscanf on the same input.
struct scanresult {
    int count;
    std::string a, b;
    long long x, y;
    std::string rest;  // what the next read would take
};

struct stringsource {
    const char *s;
    size_t pos;
};

int getfrom(void *context)
{
    auto *in = static_cast<stringsource *>(context);
    // At the end pos stays put, so further reads give -1 again. The cast keeps characters above
    // 0x7F from turning negative and passing for the end.
    return in->s[in->pos] ? static_cast<unsigned char>(in->s[in->pos++]) : -1;
}

// Steps back without looking at the character, so it fits only after a getfrom that returned one;
// the end of input did not move pos.
void ungetto(int, void *context)
{
    static_cast<stringsource *>(context)->pos--;
}

int ourscan(stringsource *in, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    int n = scanin(getfrom, ungetto, in, fmt, args);
    va_end(args);
    return n;
}

// Scans with a format that converts into two words, two numbers or both,
// as the case says; returns dosrt's and the host's results.
enum kind { WORDS, NUMBERS, WORDNUMBER };

std::pair<scanresult, scanresult> scanboth(const char *input, const char *fmt, kind k)
{
    scanresult r[2];
    for (int host = 0; host < 2; host++) {
        // The arrays start zeroed because "%c" stores no terminator, yet the results are read as
        // strings.
        char a[400] = "", b[400] = "";
        // A number that is never converted stays -7 on both sides, so a stray store shows up as a
        // difference.
        long long x = -7, y = -7;
        int n;
        size_t used = SIZE_MAX;  // the host tells it only when the whole format matched
        std::string f = fmt;
        if (host) {
            // "%zn" is not counted in sscanf's result and takes the argument after the format's
            // own. A format with a single conversion therefore fits only input that fails there,
            // or the count would land in the second result.
            f += "%zn";
            if (k == WORDS)
                n = std::sscanf(input, f.c_str(), a, b, &used);
            else if (k == NUMBERS)
                n = std::sscanf(input, f.c_str(), &x, &y, &used);
            else
                n = std::sscanf(input, f.c_str(), a, &x, &used);
        } else {
            stringsource in = {input, 0};
            if (k == WORDS)
                n = ourscan(&in, fmt, a, b);
            else if (k == NUMBERS)
                n = ourscan(&in, fmt, &x, &y);
            else
                n = ourscan(&in, fmt, a, &x);
            used = in.pos;
        }
        r[host] = {n, a, b, x, y, used == SIZE_MAX ? "?" : input + used};
    }
    return {r[0], r[1]};
}

TEST(DosrtScanf, AgreesWithTheHostLibrary)
{
    // In "3rd 12abc" the r stops the second conversion, so the count is 1 and y keeps its start
    // value; "%3lld" splits 123456 into 123 and 456.
    struct {
        const char *input, *format;
        kind k;
    } cases[] = {
        {"  hello world", "%s %s", WORDS},
        {"\n\n  \t3 1 0 -2 1\n", "%s%s", WORDS},
        {"abcdef", "%3s%2s", WORDS},
        {"one", "%s%s", WORDS},
        {"", "%s", WORDS},
        {"   \n ", "%s", WORDS},
        {"3rd 12abc", "%lld%lld", NUMBERS},
        {"-17 +42", "%lld %lld", NUMBERS},
        {"12abc", "%lld%lld", NUMBERS},
        {"abc", "%lld", NUMBERS},
        {"-", "%lld", NUMBERS},
        {"123456", "%3lld%lld", NUMBERS},
        {"ff 17", "%llx %llo", NUMBERS},
        {"x=5,y=6", "x=%lld,y=%lld", NUMBERS},
        {"x=5;y=6", "x=%lld,y=%lld", NUMBERS},
        {"50% 3", "%lld%% %lld", NUMBERS},
        {"word 99", "%s %lld", WORDNUMBER},
        {"word", "%s %lld", WORDNUMBER},
        {"ab", "%c%c", WORDS},
    };
    for (auto &c : cases) {
        auto [ours, host] = scanboth(c.input, c.format, c.k);
        SCOPED_TRACE(std::string(c.format) + " on \"" + c.input + "\"");
        EXPECT_EQ(ours.count, host.count);
        EXPECT_EQ(ours.a, host.a);
        EXPECT_EQ(ours.b, host.b);
        EXPECT_EQ(ours.x, host.x);
        EXPECT_EQ(ours.y, host.y);
        if (host.rest != "?") {
            EXPECT_EQ(ours.rest, host.rest);
        }
    }
}

// The calculator's read: a word longer than the width is cut there and its
// rest is the next word; the end of input gives EOF, also after blanks.
TEST(DosrtScanf, LongWordsAreCutAndTheRestComesNext)
{
    std::string word(400, 'x');
    // The two marks straddle the cut: index 178 is the last character of the first piece and 179
    // the first of the second.
    word[178] = 'A';
    word[179] = 'B';
    std::string input = "  " + word + "\n";
    stringsource in = {input.c_str(), 0};
    char answer[180];
    // The filler leaves no zero byte in the array, so the length check holds only if the scanner
    // writes the terminator itself.
    std::memset(answer, '#', sizeof answer);
    ASSERT_EQ(ourscan(&in, "%179s", answer), 1);
    EXPECT_EQ(std::strlen(answer), 179u);
    EXPECT_EQ(answer[178], 'A');
    int words = 1;
    while (ourscan(&in, "%179s", answer) == 1)
        words++;
    EXPECT_EQ(words, 3);  // 179 + 179 + 42 characters
    EXPECT_EQ(answer[0], 'x');
    stringsource empty = {"", 0};
    EXPECT_EQ(ourscan(&empty, "%179s", answer), EOF);
}

TEST(DosrtScanf, StoresIntoEachIntegerWidth)
{
    stringsource in = {"-2 70000 skipped -40000 300 77", 0};
    short h = 0;
    int i = 0;
    long l = 0;
    signed char c = 0;
    unsigned u = 0;
    // "%*s" reads a word but stores and counts nothing, so six conversions give 5 and need five
    // pointers.
    ASSERT_EQ(ourscan(&in, "%hd %d %*s %ld %hhd %u", &h, &i, &l, &c, &u), 5);
    EXPECT_EQ(h, -2);
    EXPECT_EQ(i, 70000);
    EXPECT_EQ(l, -40000);
    // 300 does not fit in a signed char; its low eight bits give 44.
    EXPECT_EQ(c, static_cast<signed char>(300));
    EXPECT_EQ(u, 77u);
}

}  // namespace
