// Fuzz target: any bytes as the calculator's standard input, for the report in
// doubles and for the exact one. The calculator must end, and what it writes
// on standard output must be exactly what its dialogue makes of those bytes:
// the prompts, the empty lines, the echo of the polynomial and the report, or
// the line end it writes when input runs out.
// The sanitizers see every read and write of its buffers.
//
// The calculator's source is compiled into this file with its main renamed,
// so it runs in this process once per input, standard input read from the
// input's bytes and standard output caught in memory. Built twice, as the
// calculator is: with the host's widths and with the DOS build's (the 16-bit
// order, the arithmetic in software).
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#define main calculator
#include "vantorset.cpp"
#undef main

#include "exact.h"
#include "quarantine.h"

// The calculator's program-wide state as it is at program start. Every
// static of the calculator belongs here: one that is left out carries one
// input's answers into the next, which the checks below then report.
static void fresh()
{
    order = 0;
    memset(coef, 0, sizeof coef);
    xstart = 0;
    memset(answer, 0, sizeof answer);
    memset(diff, 0, sizeof diff);
    answerlength = 0;
    memset(rounded, 0, sizeof rounded);
    inexact = 0;
    ended = 0;
    exact = 0;
    memset(settings, 0, sizeof settings);
    memset(lengths, 0, sizeof lengths);
    memset(ahead, 0, sizeof ahead);
    aheadcount = 0;
    memset(noteline, 0, sizeof noteline);
    notelength = 0;
}

static void fail(const char *what, const std::string &want, const std::string &got)
{
    fprintf(stderr, "calculator: %s\n--- expected:\n%s\n--- written:\n%s\n---\n", what, want.c_str(),
            got.c_str());
    abort();
}

// The words of the input as the calculator takes them: white space of the
// C locale between them, and a longer run of other bytes cut every 179
// bytes, or before a UTF-8 character whose first byte is among the last
// three of the 179 and which goes on after them. A 0 byte is a byte of its
// word. Where Ctrl+Z ends the input (the DOS build), one in a word ends the
// input there, and what stands before it is the last word.
struct words {
    const uint8_t *at, *end;
    bool ended = false;
    static bool white(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    bool next(std::string &word)
    {
        while (at < end && white(*at))
            at++;
        if (ended || at == end)
            return false;
        word.clear();
        for (; at < end && !white(*at); at++) {
#if defined PORT_CTRLZ && PORT_CTRLZ
            if (*at == 26) {
                ended = true;
                return !word.empty();
            }
#endif
            if (word.size() == 179) {
                if ((*at & 0xC0) != 0x80)
                    break;
                size_t start = 179;
                while (start > 177 && (word[start - 1] & 0xC0) == 0x80)
                    start--;
                if ((word[start - 1] & 0xC0) == 0xC0) {
                    at -= 180 - start;
                    word.resize(start - 1);
                }
                break;
            }
            word += (char)*at;
        }
        return true;
    }
};

// The number at the start of a word: a sign, then decimal digits, within
// lo .. hi; a word that is no number or whose number is out of range leaves
// *value as it was.
static void number(const std::string &word, long long lo, long long hi, long long *value)
{
    size_t i = word[0] == '-' || word[0] == '+';
    if (i == word.size() || word[i] < '0' || word[i] > '9')
        return;
    long long sum = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; i++)
        if ((sum = sum * 10 + (word[i] - '0')) > (1LL << 40))
            return;
    long long v = word[0] == '-' ? -sum : sum;
    if (v >= lo && v <= hi)
        *value = v;
}

static std::string decimal(__int128 v)
{
    std::string s;
    bool negative = v < 0;
    do {
        int d = (int)(v % 10);
        s.insert(s.begin(), (char)('0' + (d < 0 ? -d : d)));
        v /= 10;
    } while (v != 0);
    return negative ? "-" + s : s;
}

// The polynomial as the calculator writes it back: from the leading term
// down, terms with coefficient 0 left out, only a printed leading term
// without its sign, the coefficient 1 and -1 as the power alone.
static std::string echoline(int n, const long long *c)
{
    std::string s = "Y=";
    bool first = true;
    for (int k = n; k >= 1; k--) {
        if (c[k] == 0) {
            first = false;
            continue;
        }
        std::string power = k >= 2 ? "X^" + std::to_string(k) : "X";
        if (c[k] == -1)
            s += "-" + power;
        else if (c[k] == 1)
            s += (first ? "" : "+") + power;
        else
            s += (c[k] > 0 && !first ? "+" : "") + std::to_string(c[k]) + "*" + power;
        first = false;
    }
    return s + (c[0] >= 0 ? "+" : "") + std::to_string(c[0]) + "\n";
}

// The report is order lines "dN: " and a line " T: ", each with a whole
// number. Where every value formed stays below 2^53 (in the exact report,
// 2^94) they are the exact backward differences at X; beyond that only
// their form is fixed, and in the exact report that none has more than the
// engine's 31 digits.
static void checkreport(const std::string &report, int n, const long long *c, bool xgiven,
                        long long x, bool exactreport)
{
    bool exact = xgiven && !reaches(c, x, exactreport ? 94 : 53);
    __int128 table[8][8] = {};
    if (exact) {
        for (int i = 0; i < 8; i++) {
            __int128 t = x - 7 + i, v = c[7] * t;
            for (int k = 6; k >= 1; k--)
                v = (v + c[k]) * t;
            table[0][i] = v + c[0];
        }
        for (int r = 1; r < 8; r++)
            for (int col = 1; col < 8; col++)
                table[r][col] = table[r - 1][col] - table[r - 1][col - 1];
    }
    size_t at = 0;
    for (int r = n; r >= 0; r--) {
        std::string head = r ? "d" + std::to_string(r) + ": " : " T: ";
        size_t end = report.find('\n', at);
        if (end == std::string::npos || report.compare(at, head.size(), head) != 0)
            fail("report line missing", head, report.substr(at));
        std::string value = report.substr(at + head.size(), end - at - head.size());
        size_t digits = value[0] == '-';
        if (value.size() == digits || value.find_first_not_of("0123456789", digits) != std::string::npos
            || (value[digits] == '0' && value.size() > digits + 1) || value == "-0")
            fail("not a whole number", head, value);
        if (exactreport && value.size() - digits > 31)
            fail("longer than 31 digits in the exact report", head, value);
        if (exact && value != decimal(table[r][7]))
            fail("value not exact", head + decimal(table[r][7]), head + value);
        at = end + 1;
    }
    if (at != report.size())
        fail("written after the report", "", report.substr(at));
}

// Runs the calculator on the bytes; returns its exit status and what it wrote.
static int run(const uint8_t *data, size_t size, bool exactreport, std::string &out)
{
    FILE *savedin = stdin, *savedout = stdout, *savederr = stderr;
    char *outbuf = 0, *errbuf = 0;
    size_t outlen = 0, errlen = 0;
    stdin = size ? fmemopen((void *)data, size, "r") : fopen("/dev/null", "r");
    stdout = open_memstream(&outbuf, &outlen);
    stderr = open_memstream(&errbuf, &errlen);
    if (!stdin || !stdout || !stderr)
        abort();
    fresh();
    exact = exactreport;
    int status = calculator();
    fclose(stdin);
    fclose(stdout);
    fclose(stderr);
    stdin = savedin;
    stdout = savedout;
    stderr = savederr;
    out.assign(outbuf, outlen);
    free(outbuf);
    free(errbuf);
    return status;
}

// Each input runs twice: for the report in doubles and for the exact one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // What the dialogue makes of the input, up to where the input runs out.
    const long long plainmax = sizeof(plain) == 2 ? 32767 : INT_MAX;
    words in{data, data + size};
    std::string want, word;
    long long given = 0, c[8] = {0}, x = 0;
    bool complete = false, xgiven = false;
    do {
        want += "Enter order of polynomial (2-7)? ";
        if (!in.next(word))
            goto ended;
        number(word, -plainmax - 1, plainmax, &given);
        want += "\n";
    } while (given < 2 || given > 7);
    want += "Enter constant: ";
    if (!in.next(word))
        goto ended;
    number(word, INT_MIN, INT_MAX, &c[0]);
    for (int k = 1; k <= given; k++) {
        want += "Enter coefficient of " + std::to_string(k)
            + (k == 1 ? "st" : k == 2 ? "nd" : k == 3 ? "rd" : "th") + " order term: ";
        if (!in.next(word))
            goto ended;
        number(word, INT_MIN, INT_MAX, &c[k]);
    }
    want += "\n\n" + echoline((int)given, c) + "\nStarting value for X? ";
    if (!in.next(word))
        goto ended;
    x = LLONG_MIN;
    number(word, INT_MIN, INT_MAX, &x);
    xgiven = x != LLONG_MIN;
    want += "\n";
    complete = true;
ended:
    if (!complete)
        want += "\n";
    for (bool exactreport : {false, true}) {
        std::string got;
        int status = run(data, size, exactreport, got);
        if (got.compare(0, want.size(), want) != 0)
            fail("dialogue differs", want, got);
        if (complete != (status == 0))
            fail(complete ? "exit status not 0 after the report" : "exit status 0 with input missing",
                 std::to_string(complete), std::to_string(status));
        if (complete)
            checkreport(got.substr(want.size()), (int)given, c, xgiven, x, exactreport);
        else if (got.size() != want.size())
            fail("written after the input ended", want, got);
    }
    return 0;
}
