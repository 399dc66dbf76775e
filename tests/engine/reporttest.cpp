// A calculator's report keyed in at start, and the log by another name.
#include "harness.h"

#include <fstream>

using namespace sim;

class report_ : public enginetest {};

// Hands the text to the engine as a port reads a file; returns reportend's
// answer, "" when the report is taken.
static std::string give(const std::string &text)
{
    for (unsigned char c : text)
        reportchar(c);
    const char *why = reportend();
    return why ? why : "";
}

// The keys that put a row's value in as an operator does from T's units
// place: Left once per digit after the first, the digits of the magnitude,
// F3 for a negative one.
static void keyvalue(const std::string &value)
{
    bool negative = value[0] == '-';
    std::string magnitude = negative ? value.substr(1) : value;
    type(left, (int)magnitude.size() - 1);
    type(magnitude);
    if (negative)
        type({F3});
}

// The transcript of vantorset for Y = X^2 from X = 10, as a pipe receives
// it, and the same settings with negative and over-long values: each start
// is the state and the screen that keying the rows in by hand and pressing
// F5 leaves, and turns on from there as the hand-keyed engine does.
TEST_F(report_, startsinrunmodeasthekeyedrows)
{
    struct {
        const char *report;
        std::vector<std::string> keyed;  // T, d1, d2, ... as an operator keys them
    } cases[] = {
        {"Enter order of polynomial (2-7)? \nEnter constant: Enter coefficient of 1st order term: "
         "Enter coefficient of 2nd order term: \n\nY=X^2+0\n\nStarting value for X? \nd2: 2\nd1: 19\n T: 100\n",
         {"100", "19", "2"}},
        // -X^3 + 2 from X = -4, from a DOS file: CR LF and Ctrl+Z at the end
        {"d3: -6\r\nd2: 30\r\nd1: -61\r\n T: 66\r\n\x1a", {"66", "-61", "30", "-6"}},
        // 10^31 + 7 and -(2 * 10^31 + 3): the engine holds them modulo 10^31
        {"d2: 10000000000000000000000000000007\n T: -20000000000000000000000000000003\n", {"-3", "0", "7"}},
        {"d7: 5040\nd1: +1\n T: -0", {"0", "1", "0", "0", "0", "0", "0", "5040"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        sim::reset();
        type({F1});
        for (std::size_t i = 0; i < c.keyed.size(); i++) {
            if (i)
                type({up});
            if (c.keyed[i] != "0")
                keyvalue(c.keyed[i]);
        }
        type({F5});
        EXPECT_EQ(run(), -1);
        std::string keyed = snapshot();
        type({F5, F5});
        EXPECT_EQ(run(), -1);
        std::string keyedturns = snapshot();

        sim::reset();
        ASSERT_EQ(give(c.report), "");
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(snapshot(), keyed);
        EXPECT_EQ(setmode, 0);
        EXPECT_EQ(turns, 0);
        type({F5, F5});
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(snapshot(), keyedturns);
    }
}

TEST_F(report_, readsthedigitsofeachrow)
{
    ASSERT_EQ(give("Turns: 5\nd: 9\ndx: 3\n  Total: 9\nTuesday\nd1:   -1  \n\tT:\t1234567890123456789012345678901234\n"),
              "");
    start();
    EXPECT_EQ(rowdigits(6), std::string(31, '9'));
    EXPECT_EQ(rowdigits(7), "4567890123456789012345678901234");
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(rowdigits(k), std::string(31, '0')) << "row " << k;
}

// Each fault is told with its line, and the next report is read afresh.
TEST_F(report_, refusesareportitcannottake)
{
    const char *none = "no report of the calculator in it (its d<n>: and T: lines)";
    struct {
        const char *report, *why;
    } cases[] = {
        {"", none},
        {"Enter order of polynomial (2-7)? \n", none},
        {"d2: 2\nd1: 3\n", "the report has no T: line"},
        {"T: 1x\n", "line 1: the value of T is not a whole number"},
        {"d2: 1.5\n T: 3\n", "line 1: the value of d2 is not a whole number"},
        {"d2: 1e5\n T: 3\n", "line 1: the value of d2 is not a whole number"},
        {"d1: 1 2\n T: 3\n", "line 1: the value of d1 is not a whole number"},
        {"d1: 3\n T: -\n", "line 2: the value of T is not a whole number"},
        {"d1: 3\n T: - 4\n", "line 2: the value of T is not a whole number"},
        {"\n\nd8: 4\n T: 1\n", "line 3: the engine has no row d8 (its rows are d1 to d7 and T)"},
        {"d0: 4\n T: 1\n", "line 1: the engine has no row d0 (its rows are d1 to d7 and T)"},
        {"d3:\n T: 1\n", "line 1: d3 has no value"},
        {" T: 1\n T: 2\n", "line 2: a second T line"},
        {"d2: 2\nd1: 3\n T: 4\nd2: 2\nd1: 3\n T: 4\n", "line 4: a second d2 line"},
        {" T: 4\n\x1a T: 5\n", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(give(c.report), c.why);
        if (!*c.why)
            start();
    }
    // after them a report is taken as ever
    EXPECT_EQ(give(" T: 17\n"), "");
    sim::reset();
    start();
    EXPECT_EQ(rowdigits(7), digits31("17"));
    EXPECT_EQ(setmode, 0);
}

// Without a report the engine starts in SET mode with its rows 0, as ever.
TEST_F(report_, withoutareportnothingchanges)
{
    start();
    std::string plain = snapshot();
    EXPECT_EQ(setmode, 1);
    ASSERT_EQ(give(" T: 5\n"), "");
    sim::reset();
    start();
    sim::reset();
    start();
    EXPECT_EQ(snapshot(), plain);
}

class namedlog_ : public enginetest {};

TEST_F(namedlog_, thelinesgotothenamedfile)
{
    namelog("table.log");
    type({chr('4'), up, chr('3'), F7, F5, F5, F10});
    EXPECT_EQ(run(), 0);
    std::ifstream in("table.log", std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, digits31("4") + "\r\n" + digits31("7") + "\r\n");
    EXPECT_FALSE(std::filesystem::exists("ENGINE.LOG"));
}

// The message names the file: whole where it fits the message place, else
// its last part, cut to fit.
TEST_F(namedlog_, themessagenamesthefile)
{
    std::string longname(60, 'x');
    struct {
        std::string name, pc, palmtop;
    } cases[] = {
        {"no/such/t.log", "no/such/t.log", "no/such/t.log"},
        {"no/such/" + longname, longname.substr(0, 53), longname.substr(0, 19)},
        {"no/such\\dir:" + longname.substr(0, 50), longname.substr(0, 50), longname.substr(0, 19)},
    };
    for (const auto &c : cases)
        for (bool palmtop : {false, true}) {
            SCOPED_TRACE(c.name + (palmtop ? " HP 95LX" : " PC"));
            sim::reset();
            namelog(c.name.c_str());
            type({F7});
            EXPECT_EQ(press({}, palmtop), -1);
            std::string want = "Could not open file " + (palmtop ? c.palmtop : c.pc) + "!";
            EXPECT_EQ(text(palmtop ? 0 : 5, palmtop ? 14 : 22, (int)want.size()), want);
            EXPECT_EQ(logon, 0);
        }
}
