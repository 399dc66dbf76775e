// The engine turn, continuous running and the tick pause.
#include "harness.h"

using namespace sim;

class turns_ : public enginetest {
protected:
    // f(x) = x squared at X = 2: rows 5, 6, 7 hold 2, 3, 4.
    std::vector<key> squares = {chr('4'), up, chr('3'), up, chr('2')};
};

TEST_F(turns_, eachrowaddsthefreshrowabove)
{
    type(squares);
    type({F5});  // only to RUN mode
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(rowdigits(7), digits31("4"));
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(pauses(), 0);
    EXPECT_EQ(text(39, 20, 7), "0      ");

    struct {
        int presses;
        const char *t, *first, *counter;
    } cases[] = {
        {1, "9", "5", "1     "},
        {2, "16", "7", "2     "},
        {3, "25", "9", "3     "},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.presses);
        sim::reset();
        type(squares);
        type({F5});
        type(F5, c.presses);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(rowdigits(7), digits31(c.t));
        EXPECT_EQ(rowdigits(6), digits31(c.first));
        EXPECT_EQ(rowdigits(5), digits31("2"));
        EXPECT_EQ(std::string(rows[7]), digits31(c.t));
        EXPECT_EQ(text(39, 20, 6), c.counter);
        EXPECT_EQ(turns, c.presses);
        EXPECT_EQ(pauses(), 7 * c.presses);
        EXPECT_EQ(grid.curx, 51);  // parked on T's units
        EXPECT_EQ(grid.cury, 14);
        for (int k = 0; k < 8; k++)  // the marker column is blank again
            EXPECT_EQ(grid.chars[7 + k][52], ' ');
    }
}

// Walks the record of one turn: per row the marker, the addition's bells, the
// pause, the row redrawn, the marker removed; then the counter.
TEST_F(turns_, theorderofeveryrequestinaturn)
{
    for (bool palmtop : {false, true}) {
        SCOPED_TRACE(palmtop ? "HP 95LX" : "PC");
        sim::reset();
        type(squares);
        type({F4, F5});
        EXPECT_EQ(press({}, palmtop), -1);
        int x0 = palmtop ? 3 : 18, y0 = palmtop ? 4 : 7, counterline = palmtop ? 13 : 20;

        std::size_t i = afterkeyreads(7 + 2 + 2);  // the squares, F4, F5
        std::size_t from = i;
        auto next = [&]() -> const event & { return machine.record.at(i++); };
        auto expectcursor = [&](int column, int line) {
            const event &e = next();
            EXPECT_EQ(e.what, kind::video);
            EXPECT_EQ(e.ah, 0x02);
            EXPECT_EQ(e.dl, column);
            EXPECT_EQ(e.dh, line);
        };
        auto expectput = [&](int c) {
            const event &e = next();
            EXPECT_EQ(e.ah, 0x0A);
            EXPECT_EQ(e.al, c);
            EXPECT_EQ(e.cx, 1u);
        };
        for (int k = 1; k < 8; k++) {
            SCOPED_TRACE(k);
            expectcursor(x0 + 34, y0 + k);
            expectput('_');
            // a pause: one record, or a run of tick reads
            ASSERT_TRUE(machine.record[i].what == kind::pause
                        || machine.record[i].what == kind::tickread);
            while (machine.record[i].what == kind::tickread)
                i++;
            if (machine.record[i].what == kind::pause)
                i++;
            std::size_t row = i;
            expectcursor(x0, y0 + k);
            i = row + 65;
            EXPECT_EQ(videorequests(row) - videorequests(i), 65);
            expectcursor(x0 + 34, y0 + k);
            expectput(' ');
        }
        expectcursor(x0 + 21, counterline);
        for (char c : std::string("1     ")) {
            const event &e = next();
            EXPECT_EQ(e.ah, 0x0E);
            EXPECT_EQ(e.al, c);
        }
        expectcursor(x0 + 33, y0 + 7);  // the main loop parks the cursor
        EXPECT_EQ(videorequests(from), 7 * (2 + 65 + 2) + 1 + 6 + 1);
        EXPECT_EQ(machine.bells, 0);
    }
}

TEST_F(turns_, everyadditionmayringthebell)
{
    start();
    for (bool bell : {true, false}) {
        SCOPED_TRACE(bell);
        for (int k = 0; k < 8; k++)
            std::fill(rows[k], rows[k] + 31, '9');
        setmode = 0;
        bellon = bell;
        int before = machine.bells;
        turn();
        EXPECT_EQ(machine.bells - before, bell ? 7 : 0);
        // -1 + -1 = -2 down the rows; the 7th difference never changes
        EXPECT_EQ(std::string(rows[0]), std::string(31, '9'));
        EXPECT_EQ(std::string(rows[1]), std::string(30, '9') + "8");
    }
}

TEST_F(turns_, thecounterwrapsasaregisterofitswidth)
{
    const long max = plainmaxvalue(), min = -max - 1;
    struct {
        long before, after;
    } cases[] = {
        {0, 1}, {9, 10}, {122, 123}, {-1, 0}, {min, min + 1}, {max - 1, max}, {max, min},
    };
    start();
    setmode = 0;
    for (auto &c : cases) {
        SCOPED_TRACE(c.before);
        // the count before is on screen first, so the trailing spaces must
        // wipe out its longer text
        turns = (plain)(c.before == min ? max : c.before - 1);
        turn();
        turn();
        EXPECT_EQ(turns, c.after);
        std::string shown = std::to_string(c.after) + "     ";
        EXPECT_EQ(text(39, 20, (int)shown.size()), shown);
        std::string after = text(39 + (int)shown.size(), 20, 12);
        EXPECT_EQ(after.find_first_not_of(' '), std::string::npos) << after;
    }

    // F4 and F1 put the counter back to 0, six blanks after it
    turns = 122;
    turn();
    EXPECT_EQ(text(39, 20, 8), "123     ");
    setmode = 1;
    clearall();
    drawrows();
    EXPECT_EQ(text(39, 20, 8), "0       ");
}

class running : public turns_ {
protected:
    // T = 1, the first difference 1: continuous running counts up.
    void startrunning(long turnsbeforekey, std::vector<key> stop)
    {
        type({chr('1'), up, chr('1'), F4, shiftF5});
        type(stop);
        machine.holdpolls = turnsbeforekey;
        EXPECT_EQ(run(), -1);
    }
};

TEST_F(running, turnsuntilakeyandconsumesit)
{
    struct {
        const char *what;
        key stop;
        std::size_t reads;
    } stops[] = {
        {"a letter", chr('q'), 1},
        {"F10 does not quit", F10, 2},
        {"F4 does not switch to SET", F4, 2},
        {"F1 does not clear", F1, 2},
        {"a prefixed cursor-block arrow", {224, 72}, PORT_ARROW224 ? 2u : 1u},
    };
    for (auto &s : stops) {
        for (long n : {0L, 1L, 3L}) {
            SCOPED_TRACE(testing::Message() << s.what << ", " << n << " turns");
            sim::reset();
            startrunning(n, {s.stop});
            EXPECT_EQ(turns, n);
            EXPECT_EQ(rowdigits(7), digits31(std::to_string(1 + n)));
            EXPECT_EQ(setmode, 0);
            EXPECT_EQ(pauses(), 8 * n);
            // the codes read right after the last key-waiting test, before
            // anything is drawn, are the ones thrown away
            std::size_t i = machine.record.size();
            while (machine.record[i - 1].what != kind::keypoll)
                i--;
            std::size_t reads = 0;
            for (; i < machine.record.size() && machine.record[i].what == kind::keyread; i++)
                reads++;
            EXPECT_EQ(reads, s.reads);
            EXPECT_EQ(grid.curx, 51);
            EXPECT_EQ(grid.cury, 14);
        }
    }
}

TEST_F(running, restsbesideTbetweenturns)
{
    startrunning(2, {chr('q')});
    // after each turn's counter: the cursor beside T's units, then the pause
    int rests = 0;
    for (std::size_t i = 1; i < machine.record.size(); i++) {
        const event &e = machine.record[i];
        bool pause = e.what == kind::pause
            || (e.what == kind::tickread && machine.record[i - 1].what != kind::tickread);
        if (!pause)
            continue;
        const event &before = machine.record[i - 1];
        if (before.ah == 0x02 && before.dl == 52 && before.dh == 14)
            rests++;
    }
    EXPECT_EQ(rests, 2);
    EXPECT_EQ(count(kind::keypoll), 3);
}

#if SIM_TICKS
// The tick pause: it ends at the first reading past start + 2, two to three
// tick periods after it began; across midnight, at the first reading past 2.
TEST(tickpause, twotothreetickperiods)
{
    for (int perperiod : {1, 2, 7, 50}) {
        for (int phase = 1; phase <= perperiod; phase++) {
            SCOPED_TRACE(testing::Message() << perperiod << " reads a tick, phase " << phase);
            sim::reset();
            machine.ticks = 123456;
            machine.readspertick = perperiod;
            machine.readsleft = phase;
            waitticks();
            long reads = count(kind::tickread);
            EXPECT_EQ(machine.record.back().value, 123456 + 3);
            // reads in the first, partial period, two whole ones, then one
            EXPECT_EQ(reads, phase + 2 * perperiod + 1);
            EXPECT_GE(reads - 1, 2 * perperiod);
            EXPECT_LE(reads - 1, 3 * perperiod);
        }
    }
}

TEST(tickpause, acrossmidnight)
{
    struct {
        int32 start, last;
    } cases[] = {
        {ticksperday - 1, 3},
        {ticksperday - 2, 3},
        {ticksperday - 3, 3},
        {ticksperday - 4, ticksperday - 1},
        {0, 3},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.start);
        sim::reset();
        machine.ticks = c.start;
        waitticks();
        EXPECT_EQ(machine.record.back().value, c.last);
        EXPECT_LE(count(kind::tickread), 8);
    }
}
#endif
