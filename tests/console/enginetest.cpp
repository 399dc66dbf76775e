// The whole engine on the console port, on the stand-in console: the start-up
// screen, the keys pressed on the console's keyboard (function keys, the
// cursor block's arrows and the keypad's, characters of 128 and above), a
// turn's pauses and bells, and the quit screen on buffers of several sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../engine/engine.h"
#include "../../engine/console/console.h"
#include "fakeconsole.h"

namespace {

// One key: a name that fakeconsole::press knows, or a single character
// typed.
typedef std::string key;

key fkey(int n)
{
    return "F" + std::to_string(n);
}

const key f10 = "F10", shiftf5 = "S-F5";
const key blockleft = "Left", blockup = "Up", blockhome = "Home", blockpgup = "PageUp";
const key padup = "KP_Up", padright = "KP_Right";

void pushkey(const key &k)
{
    if (k.size() == 1)
        con.type((unsigned char)k[0]);
    else
        con.press(k);
}

int keydowns(void)
{
    int n = 0;
    for (const INPUT_RECORD &e : con.input)
        n += e.EventType == KEY_EVENT && e.Event.KeyEvent.bKeyDown;
    return n;
}

struct snapshot {
    std::vector<fakecell> cells;
    COORD cursor;
    int bells, sleeps, calls;
    std::string line(int y) const
    {
        std::string s;
        for (int x = 0; x < 80; x++)
            s += (char)cells[y * con.width + x].c;
        return s;
    }
    // The 31 digits of row k on the PC layout.
    std::string row(int k) const { return line(7 + k).substr(21, 31); }
    bool shows(int y, const char *text) const { return line(y).find(text) != std::string::npos; }
    bool cursorat(int x, int y) const { return cursor.X == x && cursor.Y == y; }
};

struct session {
    std::vector<snapshot> reads;  // reads[i]: the console as key i is read
    snapshot end;
    int status;
};

snapshot take(void)
{
    return snapshot{con.cells, con.cursor, (int)con.putout.size(), con.sleeps, (int)con.calls.size()};
}

// Runs the program's start-up, main loop and quit over the keys on a fresh
// console of the given size, whose cells hold '?' in 07h and whose current
// attribute is attr. When key idlekey is read, PeekConsoleInputA is made to
// find nothing for the next idlepolls looks.
session run(const std::vector<key> &script, int width = 80, int height = 25, WORD attr = 0x07,
            int idlekey = -1, int idlepolls = 0)
{
    con.reset(width, height, 0x07, '?');
    con.attribute = attr;
    std::vector<int> starts;  // the number of each key's first key-down event
    for (const key &k : script) {
        starts.push_back(keydowns() + 1);
        pushkey(k);
    }
    session s;
    con.onread = [&](int n) {
        for (size_t i = 0; i < starts.size(); i++)
            if (starts[i] == n) {
                s.reads.push_back(take());
                if ((int)i == idlekey)
                    con.peekidle = idlepolls;
            }
    };
    consoleopen();
    s.status = engine();
    consoleclose();
    s.end = take();
    EXPECT_EQ(keydowns(), 0) << "the program quit before the end of the key script";
    return s;
}

std::string digits(const std::string &value)
{
    return std::string(31 - value.size(), '0') + value;
}

// getkey over the console's keys: a first code 0 and a second code fold
// into the second code OR 80h; 224 comes back as itself, for the main
// loop's arrow path, which reads the second code as a key of its own.
TEST(ConsoleEngine, GetkeyFoldsExtendedKeys)
{
    struct {
        key pressed;
        std::vector<int> keys;
    } cases[] = {
        {fkey(1), {187}}, {fkey(5), {191}}, {f10, {196}}, {shiftf5, {216}}, {padup, {200}},
        {"KP_Left", {203}}, {padright, {205}}, {"KP_Down", {208}}, {blockup, {224, 72}},
        {"7", {'7'}}, {"\xC4", {196}}, {"\xBB", {187}},
    };
    con.reset(80, 25);
    consoleopen();
    for (auto &c : cases) {
        pushkey(c.pressed);
        for (int k : c.keys)
            EXPECT_EQ(getkey(), k) << "from " << c.pressed;
        EXPECT_EQ(keywaiting(), 0) << "from " << c.pressed;
        EXPECT_TRUE(con.input.empty()) << "from " << c.pressed;
    }
}

TEST(ConsoleEngine, StartupShowsThePcLayoutOverThePicture)
{
    session s = run({f10});
    const snapshot &start = s.reads.at(0);
    for (int i = 0; i < 2000; i++) {
        int x = i % 80, y = i / 80;
        fakecell cell = start.cells[i];
        ASSERT_EQ(cell.attr, (picture[i] >> 8) & 0xFF) << "(" << x << "," << y << ")";
        bool drawn = (y >= 7 && y <= 14 && x >= 18 && x <= 51) || y == 20 || y == 23;
        if (!drawn) {
            ASSERT_EQ(cell.c, picture[i] & 0xFF) << "(" << x << "," << y << ")";
        }
    }
    for (int k = 0; k < 8; k++) {
        EXPECT_EQ(start.line(7 + k).substr(18, 2), std::string(1, labels[k]) + ":");
        EXPECT_EQ(start.row(k), digits(""));
    }
    EXPECT_TRUE(start.shows(20, "Turns: 0"));
    EXPECT_TRUE(start.shows(23, "F4:SET*"));
    EXPECT_TRUE(start.shows(23, "F5:RUN "));
    EXPECT_TRUE(start.shows(23, "F8:BELL*"));
    EXPECT_TRUE(start.cursorat(51, 14));
    EXPECT_EQ(s.status, 0);
}

TEST(ConsoleEngine, KeysOfTheWin32KeyService)
{
    session s = run({blockleft, "4", "2",       // T = 42
                     padup, "1",                // row 6 = 1
                     blockhome, blockpgup,      // nothing
                     fkey(5), fkey(5),          // to RUN, then one turn
                     blockup, fkey(1),          // nothing; a refusal's beep
                     fkey(4), fkey(3),          // SET, negate T
                     padright, fkey(2), f10});  // nothing at place 31; clear T
    ASSERT_EQ(s.reads.size(), 16u);
    EXPECT_EQ(s.reads[3].row(7), digits("42"));
    EXPECT_TRUE(s.reads[3].cursorat(51, 14));
    EXPECT_EQ(s.reads[5].row(6), digits("1"));
    // No batching: the row drawn anew in 99 output calls (the label's
    // cursor move and teletype 4, the colon's buffer read and fill 2, each
    // digit's cursor move, buffer read and fill 3), then the two cursor
    // moves of cursorright and the main loop.
    EXPECT_EQ(s.reads[5].calls - s.reads[4].calls, 4 + 2 + 31 * 3 + 2);
    for (int i : {5, 6, 7}) {
        EXPECT_TRUE(s.reads[i].cursorat(51, 13)) << "after key " << i;
    }
    EXPECT_EQ(s.reads[7].cells, s.reads[5].cells) << "Home and Page Up draw nothing";

    const snapshot &turned = s.reads[9];
    EXPECT_EQ(s.reads[8].row(7), digits("42")) << "F5 in SET mode only leaves it";
    EXPECT_EQ(turned.row(7), digits("43"));
    EXPECT_EQ(turned.row(6), digits("1"));
    EXPECT_TRUE(turned.shows(20, "Turns: 1"));
    EXPECT_TRUE(turned.shows(23, "F5:RUN*"));
    EXPECT_EQ(turned.sleeps - s.reads[8].sleeps, 7) << "a turn pauses once a row";
    for (const fakecall &c : con.calls)
        if (c.name == "Sleep") {
            EXPECT_EQ(c.args[0], 100);
        }

    EXPECT_TRUE(s.reads[10].cursorat(51, 14)) << "an arrow in RUN mode leaves the cursor parked";
    EXPECT_EQ(s.reads[11].bells - s.reads[10].bells, 1);
    EXPECT_EQ(s.reads[11].row(7), digits("43"));
    EXPECT_TRUE(s.reads[12].shows(23, "F4:SET*"));
    EXPECT_EQ(s.reads[13].row(7), std::string(29, '9') + "57");
    EXPECT_TRUE(s.reads[14].cursorat(51, 14));
    EXPECT_EQ(s.reads[15].row(7), digits(""));
    EXPECT_EQ(con.putout, "\x07") << "the only bell is the refusal's";
    EXPECT_EQ(s.status, 0);
}

// A character of 128 and above, typed, is the command whose code it has,
// as with the run time's _getch; the console's character type is signed.
TEST(ConsoleEngine, CharactersAbove127AreCommands)
{
    session s = run({"5", "\xBB", "3", "\xE0", "H", "\xC4"});
    ASSERT_EQ(s.reads.size(), 6u);
    EXPECT_EQ(s.reads[1].row(7), digits("5"));
    EXPECT_EQ(s.reads[2].row(7), digits("")) << "187 clears all";
    EXPECT_EQ(s.reads[5].row(7), digits("3"));
    EXPECT_TRUE(s.reads[5].cursorat(51, 13)) << "224 then 72 moves up";
    EXPECT_EQ(s.status, 0) << "196 quits";
}

// Shift+F5 turns until a key is waiting; that key, here F4, is read and
// does nothing else.
TEST(ConsoleEngine, ContinuousRunningStopsAtAKeyAndEatsIt)
{
    session s = run({"1", padup, "2", shiftf5, shiftf5, fkey(4), f10}, 80, 25, 0x07, 4, 3);
    ASSERT_EQ(s.reads.size(), 7u);
    const snapshot &stopped = s.reads[6];
    EXPECT_EQ(stopped.row(7), digits("7")) << "1 + 2 + 2 + 2";
    EXPECT_TRUE(stopped.shows(20, "Turns: 3"));
    EXPECT_EQ(stopped.sleeps - s.reads[4].sleeps, 3 * 8);
    EXPECT_TRUE(stopped.shows(23, "F4:SET  "));
    EXPECT_TRUE(stopped.shows(23, "F5:RUN*"));
    EXPECT_TRUE(stopped.cursorat(51, 14));
    EXPECT_EQ(s.status, 0);
}

// T = 2 and the first difference -1: each turn carries out of T. The bell
// is character 7 through _putch, and with the bell off (F8) it is silent.
TEST(ConsoleEngine, CarryRingsTheBellWhileItIsOn)
{
    session s = run({"2", padup, "1", fkey(3), fkey(5), fkey(5), fkey(8), fkey(5), f10});
    ASSERT_EQ(s.reads.size(), 9u);
    EXPECT_EQ(s.reads[4].row(6), std::string(31, '9'));
    EXPECT_EQ(s.reads[6].row(7), digits("1"));
    EXPECT_EQ(s.reads[6].bells, 1);
    EXPECT_EQ(s.reads[8].row(7), digits(""));
    EXPECT_EQ(con.putout, "\x07");
}

// The quit screen, in the engine's own buffer: the whole buffer cleared in
// the attribute the console had for new output at start (the corner becomes
// the buffer's size), the cursor home, then 2000 spaces written. The
// console's own buffer is shown again untouched.
TEST(ConsoleEngine, QuitClearsTheBufferInTheStartAttribute)
{
    struct {
        int width, height, cleared;
    } cases[] = {{80, 25, 2000}, {120, 30, 3600}, {80, 300, 3520}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        session s = run({"9", f10}, c.width, c.height, 0x1F);
        ASSERT_EQ((int)s.end.cells.size(), c.width * c.height);
        for (int i = 0; i < c.width * c.height; i++) {
            fakecell want = i < c.cleared ? fakecell{' ', 0x1F} : fakecell{' ', 0x07};
            ASSERT_EQ(s.end.cells[i], want) << "cell " << i;
        }
        EXPECT_TRUE(s.end.cursorat(0, 0));
        EXPECT_EQ(s.status, 0);
        EXPECT_FALSE(con.shown);
        EXPECT_EQ(con.own.cells, std::vector<fakecell>((size_t)c.width * c.height, fakecell{'?', 0x07}));
    }
}

}  // namespace
