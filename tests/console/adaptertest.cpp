// The console port on the stand-in console: every video function's effect on
// the buffer and its reply, the picture painter, the set-up, keys, bell and
// pause.
#include <gtest/gtest.h>

#include <cstring>

#include "../../engine/engine.h"
#include "../../engine/console/console.h"
#include "fakeconsole.h"

// The picture the painter is given here: each cell its own pattern of
// character and attribute, among them attributes the real picture never uses.
constexpr WORD fixtureattrs[7] = {0x1C, 0x1E, 0x1F, 0x07, 0x18, 0x9C, 0x00};
constexpr word fixturecell(int i)
{
    return (word)((fixtureattrs[i % 7] << 8) | ((i * 37 + 11) & 0xFF));
}
#define CELLS10(i) fixturecell(i), fixturecell(i + 1), fixturecell(i + 2), fixturecell(i + 3), \
    fixturecell(i + 4), fixturecell(i + 5), fixturecell(i + 6), fixturecell(i + 7),       \
    fixturecell(i + 8), fixturecell(i + 9)
#define CELLS100(i) CELLS10(i), CELLS10(i + 10), CELLS10(i + 20), CELLS10(i + 30), CELLS10(i + 40), \
    CELLS10(i + 50), CELLS10(i + 60), CELLS10(i + 70), CELLS10(i + 80), CELLS10(i + 90)
#define CELLS1000(i) CELLS100(i), CELLS100(i + 100), CELLS100(i + 200), CELLS100(i + 300),       \
    CELLS100(i + 400), CELLS100(i + 500), CELLS100(i + 600), CELLS100(i + 700), CELLS100(i + 800), \
    CELLS100(i + 900)
word picture[2000] = {CELLS1000(0), CELLS1000(1000)};

namespace {

// Each request starts from a record filled with a pattern, so that a field
// the adapter should leave alone shows when it was written.
struct regs {
    union vregs in, out, inbefore, outbefore;
    regs()
    {
        for (size_t i = 0; i < sizeof in; i++) {
            ((byte *)&in)[i] = (byte)(0xA0 + i);
            ((byte *)&out)[i] = (byte)(0x50 + i);
        }
    }
    int call(int interrupt = 0x10)
    {
        inbefore = in;
        outbefore = out;
        return videocall(interrupt, &in, &out);
    }
    // Function 06h with AL lines, attribute BH, the window (CL, CH) to (DL, DH).
    void window(int al, int bh, int cl, int ch, int dl, int dh)
    {
        in.h.ah = 0x06;
        in.h.al = (byte)al;
        in.h.bh = (byte)bh;
        in.h.cl = (byte)cl;
        in.h.ch = (byte)ch;
        in.h.dl = (byte)dl;
        in.h.dh = (byte)dh;
    }
    bool outsame() const { return memcmp(&out, &outbefore, sizeof out) == 0; }
    bool insame() const { return memcmp(&in, &inbefore, sizeof in) == 0; }
};

class Adapter : public ::testing::Test {
protected:
    // The adapter on a console buffer of any size, 80x25 unless said, whose
    // cells each carry an attribute of their own, so that a character write
    // that touched an attribute shows.
    void open(int width = 80, int height = 25, WORD attr = 0x07)
    {
        con.reset(width, height, attr, '.');
        for (int i = 0; i < width * height; i++)
            con.cells[i].attr = (WORD)(i % 251);
        conout = fakeoutput();
    }
    void SetUp() override { open(); }
};

// The console's own buffer as the user left it: '?' in 1Eh, the console's
// attribute for new output, the cursor on line 3.
void userconsole(int width, int height)
{
    con.reset(width, height, 0x1E, '?');
    con.cursor = {4, 3};
}

bool userbufferkept(int width, int height)
{
    return con.own.width == width && con.own.height == height && con.own.cursor.X == 4
        && con.own.cursor.Y == 3 && con.own.attribute == 0x1E
        && con.own.cells == std::vector<fakecell>((size_t)width * height, fakecell{'?', 0x1E});
}

// The code pages first; then the engine draws in a screen buffer of its
// own, in the attribute the console had, which the console shows in place
// of its own; at exit the console's own buffer is shown again as it was.
TEST(ConsoleSetup, CodePagesThenABufferOfItsOwn)
{
    userconsole(80, 25);
    conout = nullptr;
    consoleopen();
    ASSERT_GE(con.calls.size(), 2u);
    EXPECT_EQ(con.calls[0].name, "SetConsoleCP");
    EXPECT_EQ(con.calls[1].name, "SetConsoleOutputCP");
    EXPECT_EQ(con.inputcp, 437u);
    EXPECT_EQ(con.outputcp, 437u);
    EXPECT_EQ(conout, fakemade());
    EXPECT_TRUE(con.shown);
    EXPECT_EQ(con.attribute, 0x1E);
    EXPECT_EQ(con.calls.back().name, "SetConsoleActiveScreenBuffer");
    EXPECT_EQ(con.count("FillConsoleOutputCharacterA") + con.count("FillConsoleOutputAttribute"), 0);
    EXPECT_TRUE(userbufferkept(80, 25));
    consoleclose();
    EXPECT_FALSE(con.shown);
    EXPECT_TRUE(userbufferkept(80, 25));
    EXPECT_EQ(con.outputcp, 437u) << "the code pages stay as set";
}

// A console smaller than 80x25 gets a buffer and window of at least 80x25
// where it can show them; a larger one keeps its size. A break between key
// reads shows the console's own buffer before the system ends the program.
TEST(ConsoleSetup, SmallConsolesGrowTo80x25)
{
    struct {
        int width, height, buffer[2], window[4];
    } cases[] = {
        {60, 20, {80, 25}, {0, 0, 79, 24}},   {100, 20, {100, 25}, {0, 0, 99, 24}},
        {80, 25, {80, 25}, {0, 0, 79, 24}},   {120, 300, {120, 300}, {0, 0, 119, 24}},
        {40, 300, {80, 300}, {0, 0, 79, 24}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        userconsole(c.width, c.height);
        consoleopen();
        EXPECT_TRUE(con.shown);
        EXPECT_EQ(std::vector<int>({con.width, con.height}), std::vector<int>(c.buffer, c.buffer + 2));
        EXPECT_EQ(std::vector<int>({con.window.Left, con.window.Top, con.window.Right, con.window.Bottom}),
                  std::vector<int>(c.window, c.window + 4));
        EXPECT_TRUE(userbufferkept(c.width, c.height));
        ASSERT_NE(con.breakhandler, nullptr);
        EXPECT_EQ(con.breakhandler(CTRL_C_EVENT), FALSE) << "the system's handling follows";
        EXPECT_FALSE(con.shown);
    }
}

// Where the console cannot show 80x25 (a terminal's size), the engine says
// so in one line and ends with status 1.
TEST(ConsoleSetupDeathTest, TooSmallAConsoleIsRefused)
{
    for (auto size : {COORD{79, 25}, COORD{70, 20}, COORD{100, 24}}) {
        userconsole(size.X, size.Y);
        con.largest = size;
        EXPECT_EXIT(consoleopen(), testing::ExitedWithCode(1),
            "^Vantor32: the console is " + std::to_string(size.X) + "x" + std::to_string(size.Y)
                + "; the engine needs 80x25\n$");
    }
}

// A console that makes no second buffer: the engine draws on its own.
TEST(ConsoleSetup, NoSecondBufferDrawsOnTheConsolesOwn)
{
    userconsole(80, 25);
    con.nosecond = true;
    consoleopen();
    EXPECT_EQ(conout, fakeoutput());
    EXPECT_FALSE(con.made);
    consoleclose();
}

TEST_F(Adapter, OtherInterruptsAreNotAnswered)
{
    for (int interrupt : {0x15, 0x16, 0x21, 0x00, 0x110}) {
        for (int ah : {0x4D, 0x02, 0x06, 0x08, 0x0F}) {
            regs r;
            r.in.h.ah = (byte)ah;
            r.in.h.al = 0xD4;
            EXPECT_EQ(r.call(interrupt), 0);
            EXPECT_TRUE(r.outsame()) << "interrupt " << interrupt << " AH " << ah;
            EXPECT_TRUE(r.insame());
        }
    }
    EXPECT_TRUE(con.calls.empty());
}

TEST_F(Adapter, SetCursorMovesWithinTheBufferOnly)
{
    regs r;
    r.in.h.ah = 0x02;
    r.in.h.bh = 5;  // the page is ignored
    r.in.h.dl = 79;
    r.in.h.dh = 24;
    EXPECT_EQ(r.call(), 0);
    EXPECT_EQ(con.cursor.X, 79);
    EXPECT_EQ(con.cursor.Y, 24);
    EXPECT_TRUE(r.outsame());
    EXPECT_EQ(con.count("SetConsoleCursorPosition"), 1);

    // Outside the buffer the console refuses and the cursor stays.
    for (auto [dl, dh] : {std::pair{80, 0}, std::pair{0, 25}, std::pair{255, 255}}) {
        r.in.h.dl = (byte)dl;
        r.in.h.dh = (byte)dh;
        r.call();
        EXPECT_EQ(con.cursor.X, 79);
        EXPECT_EQ(con.cursor.Y, 24);
    }
}

// The engine's whole-screen clear, (0,0) to (80,25), on buffers of several
// sizes: the corner becomes the low bytes of the buffer size.
TEST_F(Adapter, ClearWithTheScreenCornerCoversTheBuffer)
{
    struct {
        int width, height, cells;
    } cases[] = {{80, 25, 2000}, {120, 30, 3600}, {80, 300, 3520}, {100, 20, 2000}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        open(c.width, c.height);
        con.cursor = {7, 3};
        regs r;
        r.window(0, 0x1E, 0, 0, 80, 25);
        EXPECT_EQ(r.call(), 0);
        int cleared = 0;
        for (int i = 0; i < c.width * c.height; i++) {
            fakecell cell = con.cells[i];
            if (i < c.cells) {
                cleared += cell == fakecell{' ', 0x1E};
            } else {
                EXPECT_EQ(cell, (fakecell{'.', (WORD)(i % 251)})) << "cell " << i << " beyond the clear";
            }
        }
        EXPECT_EQ(cleared, c.cells);
        EXPECT_EQ(r.in.h.dl, (byte)c.width);
        EXPECT_EQ(r.in.h.dh, (byte)c.height);
        EXPECT_EQ(con.cursor.X, 7);
        EXPECT_EQ(con.cursor.Y, 3);
        EXPECT_TRUE(r.outsame());
        EXPECT_EQ(con.calls.front().name, "GetConsoleScreenBufferInfo");
    }
}

TEST_F(Adapter, ClearOfAnyOtherWindowIsOneLinearRun)
{
    regs r;
    r.window(0, 0x70, 2, 1, 10, 3);  // (10 - 2) x (3 - 1) = 16 cells from (2,1)
    r.call();
    for (int i = 0; i < 80 * 25; i++) {
        bool inrun = i >= 82 && i < 98;
        EXPECT_EQ(con.cells[i].c, inrun ? ' ' : '.') << "cell " << i;
        EXPECT_EQ(con.cells[i].attr, inrun ? 0x70 : i % 251) << "cell " << i;
    }
    EXPECT_EQ(r.in.h.dl, 10);
    EXPECT_EQ(r.in.h.dh, 3);
}

TEST_F(Adapter, ScrollingIsNotDone)
{
    for (int al : {1, 2, 25}) {
        regs r;
        r.window(al, r.in.h.bh, 0, 0, 80, 25);
        EXPECT_EQ(r.call(), 0);
        EXPECT_TRUE(r.insame());
        EXPECT_TRUE(r.outsame());
    }
    EXPECT_EQ(con.count("FillConsoleOutputCharacterA") + con.count("FillConsoleOutputAttribute"), 0);
    EXPECT_EQ(con.line(0), std::string(80, '.'));
}

// Function 08h answers the attribute for new output, not the cell's.
TEST_F(Adapter, ReadAttributeAnswersTheCurrentAttribute)
{
    for (WORD attr : {0x07, 0x1E, 0xF0, 0x811F}) {
        con.attribute = attr;
        con.cursor = {40, 12};
        regs r;
        r.in.h.ah = 0x08;
        EXPECT_EQ(r.call(), 0);
        EXPECT_EQ(r.out.h.ah, (byte)attr);
        r.outbefore.h.ah = r.out.h.ah;
        EXPECT_TRUE(r.outsame()) << "only AH is answered";
    }
}

TEST_F(Adapter, RepeatWriteFillsCharactersAcrossLinesAndKeepsAttributes)
{
    open(80, 30);
    con.cursor = {0, 0};
    regs r;
    r.in.h.ah = 0x0A;
    r.in.h.al = 0xDB;  // a character above 127 stays that byte
    r.in.x.cx = 2000;
    EXPECT_EQ(r.call(), 0);
    for (int y = 0; y < 30; y++)
        EXPECT_EQ(con.line(y), std::string(80, y < 25 ? '\xDB' : '.')) << "line " << y;
    for (int i = 0; i < 80 * 30; i++)
        ASSERT_EQ(con.cells[i].attr, i % 251) << "cell " << i;
    EXPECT_EQ(con.cursor.X, 0);
    EXPECT_EQ(con.cursor.Y, 0);
    EXPECT_TRUE(r.outsame());

    // From the cursor onward, one cell only.
    con.cursor = {79, 26};
    r.in.h.al = 'x';
    r.in.x.cx = 1;
    r.call();
    EXPECT_EQ(con.line(26), std::string(79, '.') + "x");
    EXPECT_EQ(con.line(27), std::string(80, '.'));
}

// The count is the whole 32-bit ECX, not its low 16 bits.
TEST_F(Adapter, RepeatWriteTakesTheWholeCount)
{
    open(120, 600);
    con.cursor = {0, 0};
    regs r;
    r.in.h.ah = 0x0A;
    r.in.h.al = '#';
    r.in.x.cx = 70000;
    r.call();
    int written = 0;
    for (const fakecell &c : con.cells)
        written += c.c == '#';
    EXPECT_EQ(written, 70000);
    EXPECT_EQ(con.cells[69999].c, '#');
    EXPECT_EQ(con.cells[70000].c, '.');
}

TEST_F(Adapter, TeletypeWritesAndStepsRightWithoutWrapping)
{
    con.cursor = {76, 5};
    regs r;
    r.in.h.ah = 0x0E;
    for (char c : {'A', 'B', '\x07', ':', 'Z'}) {
        r.in.h.al = (byte)c;
        EXPECT_EQ(r.call(), 0);
    }
    // 'A' 'B' and the bell character as a plain character, ':' in the last
    // column, then 'Z' over it: the cursor can go no further.
    EXPECT_EQ(con.line(5).substr(76), std::string("AB\x07Z"));
    EXPECT_EQ(con.cursor.X, 79);
    EXPECT_EQ(con.cursor.Y, 5);
    EXPECT_EQ(con.line(6), std::string(80, '.'));
    for (int x = 76; x < 80; x++)
        EXPECT_EQ(con.at(x, 5).attr, (5 * 80 + x) % 251);
    EXPECT_TRUE(con.putout.empty()) << "no control character handling";
    EXPECT_TRUE(r.outsame());
}

TEST_F(Adapter, VideoModeIsAlwaysColourTextPageZero)
{
    for (auto [w, h] : {std::pair{80, 25}, std::pair{40, 16}, std::pair{132, 60}}) {
        open(w, h);
        regs r;
        r.in.h.ah = 0x0F;
        EXPECT_EQ(r.call(), 0);
        EXPECT_EQ(r.out.h.al, 3);
        EXPECT_EQ(r.out.h.bh, 0);
        r.outbefore.h.al = 3;
        r.outbefore.h.bh = 0;
        EXPECT_TRUE(r.outsame());
        EXPECT_TRUE(con.calls.empty());
    }
}

TEST_F(Adapter, UnknownFunctionsDoNothing)
{
    for (int ah : {0x00, 0x01, 0x03, 0x07, 0x09, 0x10, 0x13, 0xFF}) {
        regs r;
        r.in.h.ah = (byte)ah;
        EXPECT_EQ(r.call(), 0);
        EXPECT_TRUE(r.outsame());
        EXPECT_TRUE(r.insame());
    }
    EXPECT_TRUE(con.calls.empty());
}

// Every cell as the picture stores it, the attributes the picture never uses
// included: nothing is mapped on the way.
static fakecell painted(int i)
{
    return fakecell{(unsigned char)(picture[i] & 0xFF), (WORD)(picture[i] >> 8)};
}

TEST_F(Adapter, PictureIsPaintedInOneWrite)
{
    con.cursor = {33, 9};
    paintpicture();
    for (int i = 0; i < 2000; i++)
        ASSERT_EQ(con.cells[i], painted(i)) << "cell " << i;
    EXPECT_EQ(con.at(0, 1), painted(80));
    EXPECT_EQ(con.at(79, 24), painted(1999));
    EXPECT_EQ(con.at(0, 0).attr, 0x1C);
    EXPECT_EQ(con.at(1, 0).attr, 0x1E);
    EXPECT_EQ(con.at(2, 0).attr, 0x1F);
    EXPECT_EQ(con.at(5, 0).attr, 0x9C);
    EXPECT_EQ(con.cursor.X, 33);
    EXPECT_EQ(con.cursor.Y, 9);
    ASSERT_EQ(con.calls.size(), 1u);
    EXPECT_EQ(con.calls[0].name, "WriteConsoleOutputA");
    EXPECT_EQ(con.calls[0].args, (std::vector<long>{80, 25, 0, 0, 0, 0, 79, 24}));
    showpicture(7);  // whatever the mode, the same painting
    EXPECT_EQ(con.calls.size(), 2u);
}

// On a wider buffer the picture still lands in the top-left 80x25 cells.
TEST_F(Adapter, PictureKeepsItsShapeOnAWiderBuffer)
{
    open(120, 30);
    paintpicture();
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 120; x++) {
            fakecell want = x < 80 && y < 25 ? painted(y * 80 + x) : fakecell{'.', (WORD)((y * 120 + x) % 251)};
            ASSERT_EQ(con.at(x, y), want) << "(" << x << "," << y << ")";
        }
}

// Each key as the Windows run time's _getch gives it: a character as its
// code page 437 code, F1..F10 as 0 and their scan code (with Shift, Ctrl or
// Alt in runs of ten from 84, 94 and 104), F11 and F12 as 224 and 133 on,
// the cursor block as 224 (0 with Alt) and its codes, the keypad's cursor
// keys as 0 and theirs. Releases, modifiers alone, the mouse and the focus
// give nothing and are passed over.
TEST(ConsoleKeys, KeysGiveTheCodesOfWindowsGetch)
{
    struct {
        const char *key;
        int c;  // a character typed, where key is null
        std::vector<int> codes;
    } cases[] = {
        {"F1", 0, {0, 59}},        {"F5", 0, {0, 63}},        {"F10", 0, {0, 68}},
        {"S-F5", 0, {0, 88}},      {"S-F1", 0, {0, 84}},      {"C-F5", 0, {0, 98}},
        {"M-F5", 0, {0, 108}},     {"C-S-F5", 0, {0, 98}},    {"F11", 0, {224, 133}},
        {"S-F12", 0, {224, 136}},  {"M-F11", 0, {224, 139}},  {"Left", 0, {224, 75}},
        {"Up", 0, {224, 72}},      {"Right", 0, {224, 77}},   {"Down", 0, {224, 80}},
        {"Home", 0, {224, 71}},    {"Delete", 0, {224, 83}},  {"S-Down", 0, {224, 80}},
        {"C-Left", 0, {224, 115}}, {"M-Up", 0, {0, 152}},     {"KP_Left", 0, {0, 75}},
        {"KP_Up", 0, {0, 72}},     {"KP_PageDown", 0, {0, 81}}, {"C-KP_Home", 0, {0, 119}},
        {"M-KP_Left", 0, {}},      {"CapsLock", 0, {}},       {"S-CapsLock", 0, {}},
        {nullptr, '4', {'4'}},     {nullptr, 196, {196}},     {nullptr, 224, {224}},
        {nullptr, 13, {13}},       {nullptr, 255, {255}},
    };
    con.reset(80, 25);
    keyboardopen();
    std::vector<int> want;
    INPUT_RECORD mouse = {}, focus = {};
    mouse.EventType = MOUSE_EVENT;
    focus.EventType = FOCUS_EVENT;
    for (auto &c : cases) {
        if (c.key)
            con.press(c.key);
        else
            con.type(c.c);
        con.input.push_back(mouse);
        want.insert(want.end(), c.codes.begin(), c.codes.end());
    }
    con.input.push_front(focus);
    std::vector<int> got;
    while (keywaiting())
        got.push_back(readkey());
    EXPECT_EQ(got, want);
    EXPECT_TRUE(con.input.empty());

    // Each key alone, so that a wrong code names its key.
    for (auto &c : cases) {
        if (c.key)
            con.press(c.key);
        else
            con.type(c.c);
        got.clear();
        while (keywaiting())
            got.push_back(readkey());
        EXPECT_EQ(got, c.codes) << (c.key ? c.key : std::to_string(c.c));
    }
}

// The events are read from CONIN$, each with the console's input mode off
// (no line editing, echo or Ctrl+C handling, so Ctrl+C is the character 3),
// and the mode is given back after the read.
TEST(ConsoleKeys, ReadsTheConsoleWithItsModeOff)
{
    con.reset(80, 25);
    consoleopen();
    con.inputmode = 0x1F7;
    con.type(3);
    con.press("S-F5");
    EXPECT_EQ(readkey(), 3);
    EXPECT_EQ(readkey(), 0);
    EXPECT_EQ(readkey(), 88);
    ASSERT_FALSE(con.readmodes.empty());
    for (DWORD mode : con.readmodes)
        EXPECT_EQ(mode, 0u);
    EXPECT_EQ(con.inputmode, 0x1F7u);
}

// keywaiting takes no key: it looks, after a key's first code it answers
// for the second without looking, and it waits as long as the console has
// nothing (here its first look).
TEST(ConsoleKeys, KeyWaitingLeavesTheKey)
{
    con.reset(80, 25);
    consoleopen();
    EXPECT_EQ(keywaiting(), 0);
    con.press("F7");
    con.peekidle = 1;
    EXPECT_EQ(keywaiting(), 0);
    EXPECT_EQ(keywaiting(), 1);
    EXPECT_EQ(keywaiting(), 1);
    EXPECT_EQ(con.presses, 0) << "no key was read";
    EXPECT_EQ(readkey(), 0);
    con.peekidle = 5;
    EXPECT_EQ(keywaiting(), 1) << "the second code is waiting";
    EXPECT_EQ(readkey(), 65);
    EXPECT_EQ(con.peekidle, 5) << "the second code needed no look at the console";
}

TEST(ConsoleKeys, BellAndPause)
{
    con.reset(80, 25);
    ringbell();
    EXPECT_EQ(con.putout, "\x07");
    waitticks();
    waitticks();
    EXPECT_EQ(con.sleeps, 2);
    EXPECT_EQ(con.sleptms, 200u);
    EXPECT_EQ(con.line(0), std::string(80, ' '));
}

}  // namespace
