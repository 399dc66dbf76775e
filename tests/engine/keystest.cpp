// The key table: each command in SET and RUN mode, refusals, the cursor put
// back after every key, command codes typed as characters, the 224 arrows.
#include "harness.h"

using namespace sim;

// Besides the cursor at the end of a run, the helpers check the requests recorded on the way, so a
// cursor that was wrong only between two keys still fails.
class keys : public enginetest {
protected:
    // The screen cursor stands on the grid cell of (row, place).
    void expectcursor(int row, int place)
    {
        EXPECT_EQ(grid.curx, xorigin + 2 + place);
        EXPECT_EQ(grid.cury, yorigin + row);
    }
    // The last video request before each key read from the index on.
    void expectputback(std::size_t from, int column, int line)
    {
        int last = -1;
        for (std::size_t i = from; i < machine.record.size(); i++) {
            const event &e = machine.record[i];
            if (e.what == kind::video)
                last = (int)i;
            // AH 02h is the BIOS request that sets the cursor, with the column in DL and the line
            // in DH. A read with no request since the starting index is passed over, not failed,
            // so a caller that needs one must count them itself.
            if (e.what == kind::keyread && last >= (int)from) {
                const event &v = machine.record[last];
                EXPECT_EQ(v.ah, 0x02) << "request " << last;
                EXPECT_EQ(v.dl, column) << "request " << last;
                EXPECT_EQ(v.dh, line) << "request " << last;
            }
        }
    }
};

TEST_F(keys, cursormovesstaywithinthegridwithoutasound)
{
    // The cursor starts at row 7, place 31; the 9 ups and 32 lefts run past the edge. In the last
    // case the row is 7 - 2 + 1 = 6 and the place 31 - 3 + 1 = 29.
    struct {
        std::vector<key> moves;
        int row, place;
    } cases[] = {
        {{}, 7, 31},
        {{right}, 7, 31},
        {{down}, 7, 31},
        {std::vector<key>(7, up), 0, 31},
        {std::vector<key>(9, up), 0, 31},
        {std::vector<key>(30, left), 7, 1},
        {std::vector<key>(32, left), 7, 1},
        {{up, up, left, left, left, down, right}, 6, 29},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.place);
        sim::reset();
        type(c.moves);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(currow, c.row);
        EXPECT_EQ(curplace, c.place);
        expectcursor(c.row, c.place);
        EXPECT_EQ(machine.bells, 0);
    }
}

TEST_F(keys, digitsfilltherowfromthecursorandstopattheunits)
{
    const std::string number = "1234567890123456789012345678901";
    // Thirty lefts lead from place 31 to place 1, so the 31 digits fill the row exactly.
    type(left, 30);
    type({up, up});
    type(number);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(std::string(rows[5]), number);
    EXPECT_EQ(rowdigits(5), number);
    EXPECT_EQ(curplace, 31);
    expectcursor(5, 31);

    // one more digit overwrites the units and the cursor stays
    sim::reset();
    type(left, 30);
    type({up, up});
    type(number + "7");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(rowdigits(5), number.substr(0, 30) + "7");
    EXPECT_EQ(curplace, 31);
    EXPECT_EQ(machine.bells, 0);
}

TEST_F(keys, runmodeignoresdigitsandarrowsandparksthecursor)
{
    type({up, left, F4});
    EXPECT_EQ(run(), -1);
    // The first run is the yardstick: seven more keys must leave rows, cursor, bells and screen as
    // they are.
    std::string parked = snapshot();
    sim::reset();
    type({up, left, F4, chr('9'), chr('0'), up, left, right, down, F6});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(snapshot(), parked);
    // Up, left and F4 take two key reads each, hence 6. The cursor is parked at place 31 of row 7
    // although the operator had moved to row 6, place 30.
    expectputback(afterkeyreads(6), 51, 14);
}

TEST_F(keys, runmoderefusesclearingandnegationwithabelleveniftheyareoff)
{
    for (bool bell : {true, false}) {
        SCOPED_TRACE(bell ? "bell on" : "bell off");
        sim::reset();
        type({chr('4'), up, chr('9'), F4});
        if (!bell)
            type({F8});
        EXPECT_EQ(run(), -1);
        std::string before = snapshot();
        int bells = machine.bells;

        sim::reset();
        type({chr('4'), up, chr('9'), F4});
        if (!bell)
            type({F8});
        type({F1, F2, F3});
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(machine.bells, bells + 3);
        // nothing else changed: same rows, counter, screen
        machine.bells = bells;
        // The snapshot includes the bell count, which was just set back so that the three expected
        // rings do not make the texts differ.
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(keys, setmodecommandsclearnegateandredraw)
{
    // T = 42, the 1st difference = 9 at place 30
    const std::vector<key> keyin = {left, chr('4'), chr('2'), up, left, chr('9')};
    // The 4 goes in at place 30 and the 2 at 31. On the row above, 9 at place 30 is worth 90, and
    // the cursor moves on to 31.
    type(keyin);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(rowdigits(7), digits31("42"));
    EXPECT_EQ(rowdigits(6), digits31("90"));

    sim::reset();
    type(keyin);
    type({F3});
    EXPECT_EQ(run(), -1);
    // Negative numbers are ten's complements of 31 digits: 10^31 - 90 is 29 nines and then 10.
    EXPECT_EQ(rowdigits(6), std::string(29, '9') + "10");  // -90
    EXPECT_EQ(currow, 6);
    EXPECT_EQ(curplace, 31);

    sim::reset();
    type(keyin);
    type({F2});
    EXPECT_EQ(run(), -1);
    // F2 clears the cursor's row alone; F1, below, clears all eight and sends the cursor back to
    // row 7.
    EXPECT_EQ(rowdigits(6), digits31("0"));
    EXPECT_EQ(rowdigits(7), digits31("42"));
    expectcursor(6, 31);

    sim::reset();
    type(keyin);
    type({F1});
    EXPECT_EQ(run(), -1);
    for (int r = 0; r < 8; r++)
        EXPECT_EQ(rowdigits(r), digits31("0"));
    expectcursor(7, 31);
    EXPECT_EQ(machine.bells, 0);
}

TEST_F(keys, modechangesputtheoperatorcursorwheretheysay)
{
    // Five ups and 26 lefts lead to row 7 - 5 = 2, place 31 - 26 = 5, which of the three cases
    // only Shift+F5 keeps.
    std::vector<key> to25 = {up, up, up, up, up};
    for (int i = 0; i < 26; i++)
        to25.push_back(left);
    struct {
        const char *what;
        std::vector<key> keys;
        int row, place;
    } cases[] = {
        {"F4 twice", {F4, F4}, 7, 31},
        {"Shift+F5, then F4", {shiftF5, F4}, 2, 5},
        {"F5, then F4", {F5, F4}, 7, 31},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        sim::reset();
        type(to25);
        type(c.keys);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(setmode, 1);
        EXPECT_EQ(currow, c.row);
        EXPECT_EQ(curplace, c.place);
        expectcursor(c.row, c.place);
        // F4 is already waiting when F5 or Shift+F5 starts the running, so it stops before the
        // first turn or pause.
        EXPECT_EQ(turns, 0);
        EXPECT_EQ(pauses(), 0);
    }
}

TEST_F(keys, themenumarksmodeandbell)
{
    struct {
        std::vector<key> keys;
        bool set, bell;
    } cases[] = {
        {{}, true, true},
        {{F4}, false, true},
        {{F4, F4}, true, true},
        {{F8}, true, false},
        {{F8, F4, F8}, false, true},
        {{F5}, false, true},
        {{shiftF5}, false, true},
    };
    for (bool layout : {false, true}) {
        SCOPED_TRACE(layout ? "HP 95LX" : "PC");
        const menuplace menu = menuof(layout);
        // Builds the expected line from the fixture: the stars are blanked, then set after the
        // mode and, if on, after BELL. LOG gets none, so a case must not switch the log on.
        // marker() gives a screen column, hence the subtraction.
        auto marked = [&](bool set, bool bell) {
            std::string m = menu.text;
            for (char &c : m)
                if (c == '*')
                    c = ' ';
            m[menu.marker(set ? "SET" : "RUN") - menu.first] = '*';
            if (bell)
                m[menu.marker("BELL") - menu.first] = '*';
            return m;
        };
        for (auto &c : cases) {
            sim::reset();
            if (layout)
                palmtop();
            type(c.keys);
            EXPECT_EQ(run(), -1);
            EXPECT_EQ(text(menu.first, menu.line, (int)menu.text.size()), marked(c.set, c.bell));
            EXPECT_EQ(bellon, c.bell);
            EXPECT_EQ(setmode, c.set);
        }
    }
}

TEST_F(keys, otherkeysdonothingbutputthecursorback)
{
    type({up, left});
    EXPECT_EQ(run(), -1);
    std::string before = snapshot();
    std::vector<key> others = {F6, F9, esc, enter, chr('a'), chr('Z'), chr(' '), chr(255),
                               {0, 133}, {0, 71}};
    if (!PORT_ARROW224)
        others.push_back(chr(224));
    for (const key &k : others) {
        SCOPED_TRACE(testing::Message() << k.first << " " << k.second);
        sim::reset();
        type({up, left, k});
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(snapshot(), before);
        // Up and left take 4 reads. The tested key adds 2 if it has a second code and 1 if not, so
        // 'a' gives 5 and {0, 133} gives 6.
        std::size_t from = afterkeyreads(4 + (k.second >= 0 ? 2 : 1));
        EXPECT_EQ(videorequests(from), 1);
        expectputback(from, 18 + 2 + 30, 7 + 6);
    }
}

// A character whose code is a command's code acts as that command.
TEST_F(keys, commandcodestypedascharactersactascommands)
{
    // Each is an extended key's second code plus 128: 59 for F1 gives 187, 72 for up gives 200.
    const int codes[] = {187, 188, 189, 190, 191, 193, 194, 196, 200, 203, 205, 208, 216};
    for (bool runmode : {false, true}) {
        for (int code : codes) {
            SCOPED_TRACE(testing::Message() << code << (runmode ? " in RUN mode" : " in SET mode"));
            std::vector<key> prefix = {up, chr('4'), chr('2'), left, left};
            if (runmode)
                prefix.push_back(F4);
            auto outcome = [&](key k) {
                sim::reset();
                // The log file outlasts sim::reset(), and an old one would be read back as part of
                // this run's outcome.
                std::filesystem::remove("ENGINE.LOG");
                type(prefix);
                type({k, chr('x')});
                machine.holdpolls = 2;  // continuous running makes two turns
                int status = run();
                std::string videos;
                // The requests show up a different way to the same end state. Key reads are left
                // out, as {0, 59} takes two and 187 only one.
                for (const event &e : machine.record)
                    if (e.what == kind::video)
                        videos += testing::PrintToString(std::vector<int>{e.ah, e.al, e.dl, e.dh});
                return std::to_string(status) + snapshot() + videos + readlog();
            };
            std::string folded = outcome({0, code - 128});
            EXPECT_EQ(outcome(chr(code)), folded);
            // a second code that has bit 80h already keeps its value
            EXPECT_EQ(outcome({0, code}), folded);
        }
    }
}

TEST_F(keys, thecursorblockarrowsof224)
{
    std::vector<key> keypad = {up, up, left, left, left, down, right};
    std::vector<key> block = {{224, 72}, {224, 72}, {224, 75}, {224, 75}, {224, 75},
                              {224, 80}, {224, 77}};
    type(keypad);
    EXPECT_EQ(run(), -1);
    std::string bykeypad = snapshot();
    sim::reset();
    type(block);
    EXPECT_EQ(run(), -1);
    if (PORT_ARROW224) {
        EXPECT_EQ(snapshot(), bykeypad);
    } else {
        // 224 is a code like any other, and so are the letters after it
        EXPECT_EQ(currow, 7);
        EXPECT_EQ(curplace, 31);
    }

    if (!PORT_ARROW224)
        return;
    // the rest of the cursor block, and a folded code after 224, do nothing
    sim::reset();
    type({up, left});
    EXPECT_EQ(run(), -1);
    std::string before = snapshot();
    for (int second : {71, 73, 74, 76, 78, 79, 81, 82, 83, 0, 224}) {
        SCOPED_TRACE(second);
        sim::reset();
        type({up, left, {224, second}});
        if (second == 0)
            type({chr(72)});  // 0 then 72 folds to 200, not an arrow here
        // The second 224 is used up as the pair's second half, so 75 is the letter K and not a
        // left arrow.
        if (second == 224)
            type({chr(75)});
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(snapshot(), before);
    }
}

// The keyboard buffer of the ports without a BIOS: every key kept that comes
// while the engine waits, in order, as far as the buffer has room; a key
// that comes while it is busy only while fewer than 15 wait.
TEST(keyboardbuffer, everykeywhilewaitingfifteenwhilebusy)
{
    int second;
    // The buffer is shared by the whole program, so keys left by an earlier test are taken out
    // first.
    while (keysheld())
        takekey(&second);
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(keepkey('a' + i, 0, 0), 1) << i;
    // The third argument says the engine is busy. 20 keys wait, over the limit of 15, so this one
    // is refused; taking 6 leaves 14 and room for one more.
    EXPECT_EQ(keepkey('x', 0, 1), 0);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(takekey(&second), 'a' + i);
    EXPECT_EQ(keepkey(0, 63, 1), 1);  // the 15th
    EXPECT_EQ(keepkey('y', 0, 1), 0);
    EXPECT_EQ(keysheld(), 15);
    for (int i = 6; i < 20; i++) {
        // Keys come out in the order they went in; a second code of -1 marks a plain character.
        EXPECT_EQ(takekey(&second), 'a' + i);
        EXPECT_EQ(second, -1);
    }
    EXPECT_EQ(takekey(&second), 0);
    EXPECT_EQ(second, 63);
    EXPECT_EQ(keysheld(), 0);
    int kept = 0;
    // The loop ends because keepkey() returns 0 once the buffer is full, even while the engine
    // waits.
    while (keepkey('z', 0, 0))
        kept++;
    EXPECT_EQ(kept, 4096);
    EXPECT_FALSE(keyroom());
    while (keysheld())
        takekey(&second);
    EXPECT_TRUE(keyroom());
}
