// The port's screen on a real terminal description: a curses screen of
// type xterm-256color that writes to /dev/null, its size set by resizeterm.
// What an update sends is caught from standard output and compared with the
// capabilities of the entry.
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "terminal.h"

namespace {

class Screen : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        use_env(FALSE);
        out = fopen("/dev/null", "w");
        in = fopen("/dev/null", "r");
        ASSERT_NE(newterm("xterm-256color", out, in), nullptr);
        start_color();
        use_default_colors();
        screenopen(1);
    }

    static void TearDownTestSuite()
    {
        endwin();
        fclose(out);
        fclose(in);
    }

    void SetUp() override
    {
        resizeterm(25, 80);
        request(0x06, 0, 0x07, 0, 0x1950);  // the whole screen blank, 07h
        shown();
    }

    static union vregs request(int ah, int al, int bh, unsigned int cx, unsigned int dx,
                               int interrupt = 0x10)
    {
        union vregs in = {}, reply = {};
        in.h.ah = (byte)ah;
        in.h.al = (byte)al;
        in.h.bh = (byte)bh;
        in.x.cx = cx;
        in.x.dx = dx;
        EXPECT_EQ(videocall(interrupt, &in, &reply), 0);
        return reply;
    }

    static void at(int x, int y) { request(0x02, 0, 0, 0, (unsigned)(y << 8 | x)); }

    // The attribute 08h reads at (x, y).
    static int attr(int x, int y)
    {
        at(x, y);
        return request(0x08, 0, 0, 0, 0).h.ah;
    }

    // The bytes that one update (or a repaint) sends to the terminal.
    static std::string shown(void (*update)(void) = showscreen)
    {
        fflush(stdout);
        FILE *capture = tmpfile();
        int saved = dup(STDOUT_FILENO);
        dup2(fileno(capture), STDOUT_FILENO);
        update();
        dup2(saved, STDOUT_FILENO);
        close(saved);
        std::string bytes;
        rewind(capture);
        for (int c; (c = fgetc(capture)) != EOF;)
            bytes += (char)c;
        fclose(capture);
        return bytes;
    }

    // The entry's capabilities, each copied at once: tiparm answers in a
    // buffer of its own that the next call overwrites.
    static std::string cap(const char *name) { return tigetstr(name); }
    static std::string cup(int x, int y) { return tiparm(tigetstr("cup"), y, x); }
    static std::string hpa(int x) { return tiparm(tigetstr("hpa"), x); }
    static std::string colours(int fg, int bg)
    {
        std::string setaf = tiparm(tigetstr("setaf"), fg);
        return cap("sgr0") + setaf + tiparm(tigetstr("setab"), bg);
    }

    static FILE *out, *in;
};

FILE *Screen::out;
FILE *Screen::in;

// An update sends the changed cells and places the cursor, by the shortest
// moves the entry has; a write that changes nothing sends nothing; the
// attribute is sent only where it changes, and stays across updates.
TEST_F(Screen, OnlyChangedCellsAreSent)
{
    request(0x06, 0, 0x1F, 0x0500, 0x054F);  // line 5 in 1Fh
    shown();
    at(10, 5);
    request(0x0A, 'A', 0, 2, 0);  // AA; the cursor stays at (10, 5)
    EXPECT_EQ(shown(), cup(10, 5) + "AA" + hpa(10));
    request(0x0A, 'A', 0, 2, 0);
    EXPECT_EQ(shown(), "");
    request(0x0A, 'B', 0, 1, 0);
    EXPECT_EQ(shown(), "B" + cap("cub1"));
    at(30, 9);
    request(0x0E, 'x', 0, 0, 0);  // teletype: the cursor moves on
    EXPECT_EQ(shown(), cup(30, 9) + cap("sgr0") + cap("op") + "x");
}

// The characters go out as the Unicode of code page 437 in UTF-8, each in
// its attribute's colours from the entry.
TEST_F(Screen, GlyphsInUnicodeAndColoursFromTheEntry)
{
    at(40, 10);
    shown();  // the cursor away from where the cells are
    request(0x06, 0, 0x1E, 0x0000, 0x0000);  // (0, 0) in 1Eh
    request(0x06, 0, 0x4F, 0x0100, 0x0101);  // (0, 1) and (1, 1) in 4Fh
    at(0, 0);
    request(0x0A, 0xC9, 0, 1, 0);
    at(0, 1);
    request(0x0E, 0xB3, 0, 0, 0);
    request(0x0E, 0x01, 0, 0, 0);
    EXPECT_EQ(shown(), cup(0, 0) + colours(11, 4) + "\u2554" + cup(0, 1) + colours(15, 1)
                           + "\u2502\u263A");
}

// Where the characters are not sent in UTF-8, each cell is one byte: the
// frame's lines from the entry's line drawing, which is switched on and off
// only where it changes, other characters as the locale (here C, ASCII)
// writes them, and '?' for one it cannot.
TEST_F(Screen, OneByteACellWhereTheCharactersAreNotUTF8)
{
    screenopen(0);
    at(0, 0);
    for (int c : {(int)'A', 0xC9, 0xCD, (int)'B', 0x82})
        request(0x0E, c, 0, 0, 0);
    std::string bytes = shown();
    std::string tail = "A" + cap("smacs") + "lq" + cap("rmacs") + "B?";
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; }));
    screenopen(1);
}

// Cells the terminal has no room for are not sent; after the terminal grows
// back, a repaint blanks it and sends every cell.
TEST_F(Screen, ThePartOutsideTheTerminalWaitsForTheRepaint)
{
    at(0, 0);
    request(0x0A, 'w', 0, 1, 0);
    shown();  // the terminal's own colours sent
    resizeterm(16, 40);
    at(50, 20);
    request(0x0A, 'Q', 0, 1, 0);
    at(39, 15);
    request(0x0A, 'R', 0, 1, 0);
    // after the last column the terminal's cursor is not known to stand
    // anywhere, so it is placed whole
    EXPECT_EQ(shown(), cup(39, 15) + "R" + cup(39, 15));
    resizeterm(25, 80);
    std::string bytes = shown(repaint);
    EXPECT_EQ(bytes.find(cap("clear")), cap("sgr0").size() + cap("op").size());
    EXPECT_NE(bytes.find("Q"), std::string::npos);
    EXPECT_NE(bytes.find("R"), std::string::npos);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), ' '), 1997);
}

// The palmtop identification answers as the HP 95LX only on a terminal at
// least 40x16 and smaller than 80x25; otherwise the reply stays as it was.
// 0Fh reports 80-column colour text.
TEST_F(Screen, IdentificationBySizeAndVideoMode)
{
    struct { int cols, lines; bool palmtop; } sizes[] = {
        {40, 16, true},  {79, 30, true},  {80, 23, true},
        {80, 24, false}, {80, 25, false}, {132, 50, false},
    };
    for (auto s : sizes) {
        resizeterm(s.lines, s.cols);
        union vregs reply = request(0x4D, 0xD4, 0, 0, 0, 0x15);
        EXPECT_EQ(reply.h.bh == 'H' && reply.h.bl == 'P' && reply.h.ch == 1 && reply.h.cl == 1,
                  s.palmtop) << s.cols << "x" << s.lines;
        if (!s.palmtop) {
            EXPECT_EQ(reply.x.bx | reply.x.cx, 0u);
        }
    }
    resizeterm(20, 50);
    union vregs other = request(0x4D, 0xD5, 0, 0, 0, 0x15);
    EXPECT_EQ(other.x.bx | other.x.cx, 0u);

    union vregs mode = request(0x0F, 0, 0, 0, 0);
    EXPECT_EQ(mode.h.al, 3);
    EXPECT_EQ(mode.h.bh, 0);
}

}  // namespace
