// A calculator's report keyed into the engine at start, as an operator
// would key it: the port reads the file and hands its characters over one
// at a time, before the screen is touched; start-up then puts the rows in
// and leaves the engine in RUN mode at turn 0.
//
// A report is the lines "d<n>: value" (n from 1 to 7) and " T: value" that
// the calculator prints; every other line (its questions, the polynomial,
// a note) is passed over. A value is a whole number with an optional sign
// and any number of digits: the engine holds it modulo 10^31, as its rows
// hold every sum, so only its last 31 digits count and a negative one goes
// in as its ten's complement. The report is whole once it has its T line.
#include "engine.h"

// Where the reading of a line stands.
enum {
    atstart,   // blanks before the line's first word
    atlabel,   // after "d": the row's number
    atcolon,   // after "T": its colon
    atsign,    // after the colon: blanks, then the value's sign or digits
    atdigits,  // the value's digits
    attail,    // blanks after the value
    passing,   // a line of no setting, to its end
    ended,     // after Ctrl+Z, the end of a DOS text file
    failed     // a fault found; the rest is not read
};

static plain state;
static int32 lineno = 1;
static plain label;       // the setting's row, 0 (d7) to 7 (T); 8 for none
static plain labelnum;    // the number after "d", held below 1000
static plain labeldigits; // 1 once that number has a digit
static plain negative;
static plain digitseen;
static char ring[31];     // the last 31 digits of the value, a ring
static plain ringat;      // the ring's next place, that of its oldest digit
static char given[8][32];
static plain isgiven[8];
static char why[80];

static char *putnumber(char *p, int32 n)
{
    char digits[12];
    int len = 0;
    do {
        digits[len++] = (char)('0' + (int)(n % 10));
        n /= 10;
    } while (n);
    while (len)
        *p++ = digits[--len];
    return p;
}

// The text with the setting's label where it has @.
static char *puttext(char *p, const char *text)
{
    for (; *text; text++)
        if (*text != '@')
            *p++ = *text;
        else if (label == 7)
            *p++ = 'T';
        else {
            *p++ = 'd';
            p = putnumber(p, (int32)labelnum);  // bcc widens no argument by its prototype
        }
    *p = 0;
    return p;
}

// The first fault is the one told, with its line; the rest is not read.
static void fault(const char *text)
{
    char *p = puttext(why, "line ");
    p = putnumber(p, lineno);
    puttext(puttext(p, ": "), text);
    state = failed;
}

static void startvalue(void)
{
    int i;
    for (i = 0; i < 31; i++)
        ring[i] = '0';
    ringat = 0;
    negative = 0;
    digitseen = 0;
    state = atsign;
}

// The digit goes in at the units place and every other moves up one, the
// one that leaves place 1 being a multiple of 10^31: the digit takes the
// oldest digit's place in the ring, so a long value costs one step a digit.
static void shiftin(int c)
{
    ring[ringat] = (char)c;
    ringat = (plain)(ringat == 30 ? 0 : ringat + 1);
    digitseen = 1;
}

// The value as the row holds it: a negative one as its ten's complement,
// digit by digit as F3 makes it.
static void storevalue(void)
{
    char *row = given[label];
    int carry = 1;
    int i;
    if (isgiven[label]) {
        fault("a second @ line");
        return;
    }
    for (i = 0; i < 31; i++)
        row[i] = ring[(ringat + i) % 31];
    row[31] = 0;
    for (i = 30; i >= 0 && negative; i--) {
        int d = 9 - (row[i] - '0') + carry;
        carry = d > 9;
        row[i] = (char)('0' + (carry ? d - 10 : d));
    }
    isgiven[label] = 1;
}

static int isblank(int c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

static void firstword(int c)
{
    if (isblank(c))
        return;
    if (c == 'd') {
        labelnum = 0;
        labeldigits = 0;
        state = atlabel;
    } else if (c == 'T') {
        label = 7;
        state = atcolon;
    } else {
        state = passing;
    }
}

static void rownumber(int c)
{
    if (c >= '0' && c <= '9') {
        if (labelnum < 100)
            labelnum = (plain)(labelnum * 10 + (c - '0'));
        labeldigits = 1;
        return;
    }
    // "d" alone, or a word that only begins with a d, is no setting.
    if (c != ':' || !labeldigits) {
        state = passing;
        return;
    }
    if (labelnum < 1 || labelnum > 7) {
        label = 8;
        fault("the engine has no row @ (its rows are d1 to d7 and T)");
        return;
    }
    label = (plain)(7 - labelnum);
    startvalue();
}

static void valuechar(int c)
{
    if (c >= '0' && c <= '9' && state != attail) {
        shiftin(c);
        state = atdigits;
    } else if ((c == '-' || c == '+') && state == atsign && !digitseen) {
        negative = c == '-';
        state = atdigits;
    } else if (isblank(c) && state != atdigits) {
        return;
    } else if (isblank(c) && digitseen) {
        state = attail;
    } else {
        fault("the value of @ is not a whole number");
    }
}

static void endline(void)
{
    if (state == atdigits || state == attail) {
        if (digitseen)
            storevalue();
        else
            fault("the value of @ is not a whole number");
    } else if (state == atsign) {
        fault("@ has no value");
    }
    if (state != failed) {
        state = atstart;
        lineno++;
    }
}

void reportchar(int c)
{
    if (state == failed || state == ended)
        return;
    if (c == '\n' || c == 26) {
        endline();
        if (c == 26 && state != failed)
            state = ended;
        return;
    }
    switch (state) {
    case atstart:
        firstword(c);
        break;
    case atlabel:
        rownumber(c);
        break;
    case atcolon:
        if (c == ':')
            startvalue();
        else
            state = passing;
        break;
    case atsign:
    case atdigits:
    case attail:
        valuechar(c);
        break;
    }
}

// A report is read once: after a fault is told, or the rows keyed in, the
// next begins afresh.
static void forget(void)
{
    int k;
    for (k = 0; k < 8; k++)
        isgiven[k] = 0;
    state = atstart;
    lineno = 1;
}

const char *reportend(void)
{
    const char *text = "no report of the calculator in it (its d<n>: and T: lines)";
    int k;
    if (state != atstart && state != ended)
        endline();
    if (isgiven[7] && state != failed)
        return 0;
    for (k = 0; k < 7 && state != failed; k++)
        if (isgiven[k])
            text = "the report has no T: line";
    if (state != failed)
        puttext(why, text);
    forget();
    return why;
}

// After clearall at start-up, with a report taken: its rows, the others
// left 0, and RUN mode, as F5 leaves SET mode with no turn made.
void keyreport(void)
{
    int k;
    int i;
    if (!isgiven[7])
        return;
    for (k = 0; k < 8; k++)
        if (isgiven[k])
            for (i = 0; i < 31; i++)
                rows[k][i] = given[k][i];
    setmode = 0;
    forget();
}
