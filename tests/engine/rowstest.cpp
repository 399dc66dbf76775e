// Decimal arithmetic on the digit rows, and tabulation end to end: random
// polynomials keyed in as backward differences come out exactly.
#include "harness.h"

#include <random>

using namespace sim;

// Signed 128-bit integers reach about 1.7 * 10^38, so a 31-digit row and the sum of two rows both
// fit without overflow.
typedef __int128 big;
// Multiplied up in a loop because 10^31 is too large for an integer literal.
static const big modulus = [] {
    big m = 1;
    for (int i = 0; i < 31; i++)
        m *= 10;
    return m;
}();

// The remainder takes the sign of v, so a negative one is lifted by the modulus: -3 becomes 10^31
// - 3, thirty nines and a 7.
static big reduce(big v)
{
    v %= modulus;
    return v < 0 ? v + modulus : v;
}

// Filled from the units end, which keeps leading zeros; a larger v would silently lose its high
// digits.
static std::string row31(big v)  // v in 0 .. 10^31 - 1
{
    std::string s(31, '0');
    for (int i = 30; i >= 0; i--, v /= 10)
        s[i] = (char)('0' + (int)(v % 10));
    return s;
}

static std::string negative(const std::string &magnitude)
{
    big v = 0;
    for (char c : magnitude)
        v = v * 10 + (c - '0');
    return row31(reduce(-v));
}

class arithmetic : public enginetest {
protected:
    void SetUp() override
    {
        enginetest::SetUp();
        start();
    }
    // Copies exactly 31 characters and leaves the terminator at index 31 alone, which the tests
    // need to read a row as a string.
    void setrow(int k, const std::string &digits)
    {
        ASSERT_EQ(digits.size(), 31u);
        std::copy(digits.begin(), digits.end(), rows[k]);
    }
};

// Row 6 is added into row 7, and the bell belongs to a carry out of the top digit, not to a change
// of sign: 5 plus 99...9 is 10^31 + 4, which leaves 4 and rings. Row 5 holds nines to show that no
// other row is drawn into the sum.
TEST_F(arithmetic, additioncarriesanditsbell)
{
    const std::string nines(31, '9'), half = "5" + std::string(30, '0');
    struct {
        const char *what;
        std::string above, row, sum;
        bool carry;
    } cases[] = {
        {"all nines plus one", digits31("1"), nines, digits31("0"), true},
        {"five plus minus one", nines, digits31("5"), digits31("4"), true},
        {"a carry across places", digits31("1"), digits31("999"), digits31("1000"), false},
        {"both negative", nines, nines, negative("2"), true},
        {"one negative, the sum negative", negative("7"), digits31("5"), negative("2"), false},
        {"one negative, the sum zero", negative("5"), digits31("5"), digits31("0"), true},
        {"two halves reach 10^31", half, half, digits31("0"), true},
        {"a change of sign is no carry", digits31("1"), "4" + nines.substr(1), half, false},
        {"zero plus zero", digits31("0"), digits31("0"), digits31("0"), false},
    };
    for (auto &c : cases) {
        for (bool bell : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (bell ? ", bell on" : ", bell off"));
            setrow(6, c.above);
            setrow(7, c.row);
            setrow(5, nines);
            bellon = bell;
            // The bell count runs on through all cases, so each is judged by the difference.
            int bells = machine.bells;
            addrow(7);
            EXPECT_EQ(std::string(rows[7]), c.sum);
            EXPECT_EQ(std::string(rows[6]), c.above);
            EXPECT_EQ(std::string(rows[5]), nines);
            EXPECT_EQ(machine.bells - bells, bell && c.carry ? 1 : 0);
            EXPECT_EQ(rows[7][31], 0);
        }
    }
}

TEST_F(arithmetic, negationisthetenscomplementandneverrings)
{
    const std::string half = "5" + std::string(30, '0');
    struct {
        std::string row, negated;
    } cases[] = {
        {digits31("0"), digits31("0")},
        {digits31("1"), std::string(31, '9')},
        {half, half},
        {digits31("90"), std::string(29, '9') + "10"},
        {"1" + std::string(30, '0'), "9" + std::string(30, '0')},
    };
    // With the bell switched on, the zero count below means that negation never rang, not that it
    // was muted.
    bellon = 1;
    setmode = 1;
    for (auto &c : cases) {
        SCOPED_TRACE(c.row);
        setrow(2, c.row);
        negaterow(2);
        EXPECT_EQ(std::string(rows[2]), c.negated);
        EXPECT_EQ(rowdigits(2), c.negated);  // the row is redrawn
    }
    EXPECT_EQ(machine.bells, 0);

    // The fixed seed gives the same rows on every run; negating twice must restore each one.
    std::mt19937 random(7);
    for (int n = 0; n < 200; n++) {
        std::string row(31, '0');
        for (char &d : row)
            d = (char)('0' + random() % 10);
        setrow(4, row);
        negaterow(4);
        negaterow(4);
        ASSERT_EQ(std::string(rows[4]), row);
    }
}

TEST_F(arithmetic, clearallresetsthecounterandthecursor)
{
    setmode = 1;
    turns = 55;
    currow = 2;
    curplace = 4;
    setrow(0, std::string(31, '3'));
    clearall();
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(std::string(rows[k]), digits31("0"));
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(currow, 7);
    EXPECT_EQ(curplace, 31);
    EXPECT_EQ(machine.bells, 0);
}

// f at x, exactly: the bounds below keep every value far inside 128 bits.
static big evaluate(const std::vector<big> &coef, big x)
{
    // Horner's scheme from the highest coefficient down. With |x| at most 20040, coefficients up
    // to 10^6 and order 7, values stay near 1.3 * 10^36.
    big v = 0;
    for (std::size_t i = coef.size(); i-- > 0;)
        v = v * x + coef[i];
    return v;
}

TEST_F(arithmetic, randompolynomialstabulateexactly)
{
    std::mt19937_64 random(20261222);
    const int polynomials = 16, turnseach = 40;
    for (int n = 0; n < polynomials; n++) {
        int order = 2 + (int)(random() % 6);
        std::vector<big> coef(order + 1);
        for (big &c : coef)
            c = (big)(long)(random() % 2000001) - 1000000;
        big x0 = (big)(long)(random() % 40001) - 20000;
        SCOPED_TRACE(testing::Message() << "order " << order << " x " << (long)x0);

        // held[r] is what row r must start with: the (7 - r)-th backward
        // difference at x0, modulo 10^31; row 7 is f(x0) itself
        big table[8], held[8];
        for (int j = 0; j < 8; j++)
            table[j] = reduce(evaluate(coef, x0 - 7 + j));
        // Pass k takes the newest entry as the k-th difference, then differences the table in
        // place. j runs downwards so that table[j - 1] still holds the previous order. For X^2 at
        // 10, the entries 64, 81, 100 give 100, then 19, then 2.
        for (int k = 0; k < 8; k++) {
            held[7 - k] = table[7];
            for (int j = 7; j > k; j--)
                table[j] = reduce(table[j] - table[j - 1]);
        }

        // The log is appended to, so lines of the previous polynomial would otherwise remain in
        // it.
        sim::reset();
        std::filesystem::remove("ENGINE.LOG");
        // from T upwards: to place 1, the 31 digits, one row up
        std::vector<key> script;
        for (int r = 7; r >= 0; r--) {
            script.insert(script.end(), 30, left);
            for (char c : row31(held[r]))
                script.push_back(chr(c));
            script.push_back(up);
        }
        // Logging goes on before the first turn so that the starting T is written too, making 41
        // lines for 40 turns.
        script.push_back(F7);
        script.push_back(F5);  // SET to RUN, no turn
        script.insert(script.end(), turnseach, F5);
        script.push_back(F10);
        type(script);
        ASSERT_EQ(run(), 0);

        std::string expected;
        long bells = 0;
        // Expected lines come from the polynomial itself, independent of the differences; held
        // predicts the final rows and the bells.
        for (int t = 0; t <= turnseach; t++) {
            expected += row31(reduce(evaluate(coef, x0 + t))) + "\r\n";
            if (t == turnseach)
                break;
            // Ascending k lets each row add the one above as already updated in this turn: for X^2
            // at 10, d1 becomes 19 + 2 = 21, then T 100 + 21 = 121.
            for (int k = 1; k < 8; k++) {
                // Counted before held[k] is overwritten, since the carry depends on its old value.
                bells += held[k] + held[k - 1] >= modulus;
                held[k] = reduce(held[k] + held[k - 1]);
            }
        }
        EXPECT_EQ(readlog(), expected);
        for (int k = 0; k < 8; k++)
            EXPECT_EQ(std::string(rows[k]), row31(held[k])) << "row " << k;
        EXPECT_EQ(machine.bells, bells);
        EXPECT_EQ(turns, turnseach);
    }
}
