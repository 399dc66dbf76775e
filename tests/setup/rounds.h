// Whether the calculator rounds a value that a printed setting depends on,
// told by the host's own floating-point unit: every sum, product and
// difference of the report's computation done in the host's arithmetic, and
// the unit's inexact flag read after each value of the table. With wide
// false each operation is rounded to double at once, as on every build but
// DOS; with wide true the sum inside a Horner step and each difference are
// formed in long double (the x87's 64-bit significand) and every stored
// value is rounded to double, as the DOS build computes. The
// calculator must warn exactly when this says so.
#pragma once

#include <cfenv>

// What the calculator then writes on standard error after the report.
const char roundedwarning[] = "Warning: values beyond 2^53 were rounded, so these settings are not exact\n"
                              "and the table will not be exact.\n";

// Whether forming a cell that a printed setting of a polynomial of the order
// depends on rounded: each cell's operations between a clearing and a
// reading of the flag. d<n> is formed from the cells of row r from column
// 7 - n + r on (each difference takes its row's column and the one before),
// so every setting depends on those that d<order> depends on, and on no
// other.
inline bool rounds(const long long *c, long long xstart, int order, bool wide)
{
    // volatile: each operation done where it stands, between the flag's
    // clearing and its reading, never folded at compile time.
    volatile double table[8][8] = {};
    bool rounded[8][8] = {};
    for (int i = 0; i < 8; i++) {
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile double x = (double)(xstart - 7 + i);
        volatile double v = wide ? (double)((long double)c[7] * x) : (double)c[7] * x;
        for (int k = 6; k >= 1; k--) {
            if (wide) {
                volatile long double s = (long double)v + (long double)c[k];
                v = (double)(s * x);
            } else {
                volatile double s = v + (double)c[k];
                v = s * x;
            }
        }
        table[0][i] = wide ? (double)((long double)v + (long double)c[0]) : v + (double)c[0];
        rounded[0][i] = std::fetestexcept(FE_INEXACT) != 0;
    }
    for (int r = 1; r < 8; r++)
        for (int col = 1; col < 8; col++) {
            std::feclearexcept(FE_ALL_EXCEPT);
            double a = table[r - 1][col], b = table[r - 1][col - 1];
            table[r][col] = wide ? (double)((long double)a - b) : a - b;
            rounded[r][col] = std::fetestexcept(FE_INEXACT) != 0;
        }
    for (int r = 0; r <= order; r++)
        for (int col = 7 - order + r; col < 8; col++)
            if (rounded[r][col])
                return true;
    return false;
}
