// Exact integer arithmetic for the calculator's tests: whether any value
// that the calculator forms (each Horner step's result and every cell of the
// difference table) reaches 2^bits: 2^53, where doubles stop holding every
// whole number, below which the report must be the exact backward
// differences (rounds.h tells whether a value was rounded); or up to 2^94,
// below which the values, all shorter than 31 digits, are worked out here
// in 128 bits. The argument stays below 2^33, so no product of a value below
// 2^94 overflows.
#pragma once

inline bool reaches(const long long *c, long long x, int bits)
{
    const __int128 limit = (__int128)1 << bits;
    auto big = [&](__int128 v) { return v >= limit || v <= -limit; };
    __int128 table[8][8] = {};
    for (int i = 0; i < 8; i++) {
        __int128 t = x - 7 + i, v = c[7] * t;
        if (big(v))
            return true;
        for (int k = 6; k >= 1; k--)
            if (big(v = (v + c[k]) * t))
                return true;
        if (big(v += c[0]))
            return true;
        table[0][i] = v;
    }
    for (int r = 1; r < 8; r++)
        for (int col = 1; col < 8; col++)
            if (big(table[r][col] = table[r - 1][col] - table[r - 1][col - 1]))
                return true;
    return false;
}

inline bool reaches53(const long long *c, long long x)
{
    return reaches(c, x, 53);
}
