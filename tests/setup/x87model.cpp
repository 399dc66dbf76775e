// The DOS calculator's arithmetic, modelled on the host: every sum and
// product formed at a maths coprocessor's working precision (64-bit
// significand, the host's long double) and rounded to double where the
// calculator stores it, as a maths coprocessor computes it and the 8086
// build computes it in software.
//
//   x87model SEED COUNT DIR
//
// writes COUNT random polynomials, most of whose values lie far beyond 2^53
// and a quarter around it, each as DIR/Pnnn.IN (the dialogue's answers on one
// line), DIR/Pnnn.EXP (the report lines that VANTSET.COM must print) and
// DIR/Pnnn.ERR (what it must write on standard error: a note for each
// setting longer than 31 digits, and the warning where a value that a
// setting depends on was rounded, as the host's x87 tells). It fails when no
// case tells this arithmetic from plain double arithmetic, or when the
// warning is always or never due, as the cases would then prove nothing.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "rounds.h"

static_assert(LDBL_MANT_DIG == 64, "the model needs the x87's 64-bit significand");

namespace {

struct report {
    double diff[8];  // diff[r]: the r-th backward difference at X, diff[0] = T
};

// wide: the x87 rule; otherwise each operation rounded to double at once.
report calculate(const int *coef, int xstart, bool wide)
{
    auto step = [wide](double v, int c, double x) -> double {
        return wide ? static_cast<double>((static_cast<long double>(v) + c) * x) : (v + c) * x;
    };
    auto minus = [wide](double a, double b) -> double {
        return wide ? static_cast<double>(static_cast<long double>(a) - b) : a - b;
    };
    double table[8][8] = {};
    double x = static_cast<double>(xstart) - 7;
    for (int i = 0; i < 8; i++) {
        double v = wide ? static_cast<double>(static_cast<long double>(coef[7]) * x) : coef[7] * x;
        for (int k = 6; k >= 1; k--)
            v = step(v, coef[k], x);
        v = wide ? static_cast<double>(static_cast<long double>(v) + coef[0]) : v + coef[0];
        table[0][i] = v;
        x = x + 1;
    }
    for (int r = 1; r < 8; r++)
        for (int c = 1; c < 8; c++)
            table[r][c] = minus(table[r - 1][c], table[r - 1][c - 1]);
    report out;
    for (int r = 0; r < 8; r++)
        out.diff[r] = table[r][7];
    return out;
}

std::string lines(const report &r, int order)
{
    std::string text;
    char buf[400];
    for (int n = order; n >= 1; n--) {
        std::snprintf(buf, sizeof buf, "d%d: %.0f\n", n, r.diff[n]);
        text += buf;
    }
    std::snprintf(buf, sizeof buf, " T: %.0f\n", r.diff[0]);
    return text + buf;
}

// The note after the report for each setting longer than the engine's 31
// digits, d<order> first and T last.
std::string longnotes(const std::string &report)
{
    std::string notes;
    for (size_t at = 0, end; (end = report.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = report.substr(at, end - at);
        size_t colon = line.find(':');
        std::string label = line.substr(line[0] == ' ' ? 1 : 0, colon - (line[0] == ' ' ? 1 : 0));
        std::string value = line.substr(colon + 2);
        size_t digits = value.size() - (value[0] == '-');
        if (digits > 31)
            notes += "Note: " + label + " has " + std::to_string(digits) + " digits, more than the engine's 31.\n";
    }
    return notes;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: x87model SEED COUNT DIR\n");
        return 2;
    }
    std::mt19937 rng(static_cast<unsigned>(std::atoi(argv[1])));
    int count = std::atoi(argv[2]);
    int differ = 0, warned = 0;
    for (int i = 0; i < count; i++) {
        int order = 2 + static_cast<int>(rng() % 6);
        int coef[8] = {};
        int xstart;
        if (i % 4 == 3) {
            // Around the first rounding: a small leading coefficient, X
            // about where the leading term reaches 2^53.
            for (int k = 0; k < order; k++) {
                int bits = static_cast<int>(rng() % 32);
                coef[k] = static_cast<int>(rng()) >> bits;
            }
            int size = static_cast<int>(1 + rng() % 9);
            coef[order] = rng() % 2 ? -size : size;
            double edge = std::pow(std::ldexp(1.0, 53) / size, 1.0 / order);
            double near = 0.97 + 0.06 * static_cast<double>(rng() % 1001) / 1000;
            xstart = static_cast<int>(std::fmin(edge * near, 2147483647.0));
        } else {
            for (int k = 0; k <= order; k++)
                coef[k] = static_cast<int>(rng());
            // Some starting values near 0, where the low differences are
            // small, others anywhere in the 32-bit range.
            xstart = i % 4 ? static_cast<int>(rng()) : static_cast<int>(rng() % 2001) - 1000;
        }
        std::string name = std::string(argv[3]) + "/P" + std::to_string(1000 + i).substr(1);
        FILE *in = std::fopen((name + ".IN").c_str(), "w");
        FILE *exp = std::fopen((name + ".EXP").c_str(), "w");
        FILE *err = std::fopen((name + ".ERR").c_str(), "w");
        if (!in || !exp || !err) {
            std::perror(name.c_str());
            return 1;
        }
        std::fprintf(in, "%d", order);
        for (int k = 0; k <= order; k++)
            std::fprintf(in, " %d", coef[k]);
        std::fprintf(in, " %d\n", xstart);
        std::string wide = lines(calculate(coef, xstart, true), order);
        std::fputs(wide.c_str(), exp);
        long long c[8];
        for (int k = 0; k < 8; k++)
            c[k] = coef[k];
        bool rounded = rounds(c, xstart, order, true);
        std::fputs(longnotes(wide).c_str(), err);
        if (rounded)
            std::fputs(roundedwarning, err);
        std::fclose(in);
        std::fclose(exp);
        std::fclose(err);
        differ += wide != lines(calculate(coef, xstart, false), order);
        warned += rounded;
    }
    std::printf("%d of %d cases differ from plain double arithmetic; %d warn\n", differ, count, warned);
    return differ > 0 && warned > 0 && warned < count ? 0 : 1;
}
