// The port's video functions on real curses cells: a curses screen of type
// xterm-256color that writes to /dev/null, its size set by resizeterm. The
// cells are read back from the pad once shown, their attributes through 08h.
#include <stdio.h>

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
        screenopen();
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

    // The character and the colour pair of the pad's cell at (x, y), once
    // the changed cells have been shown.
    static wchar_t glyph(int x, int y, short *pair = nullptr)
    {
        showscreen();
        cchar_t cell;
        wchar_t text[CCHARW_MAX + 1];
        attr_t flags;
        short cellpair;
        mvwin_wch(pad, y, x, &cell);
        getcchar(&cell, text, &flags, &cellpair, nullptr);
        if (pair)
            *pair = cellpair;
        return text[0];
    }

    static FILE *out, *in;
};

FILE *Screen::out;
FILE *Screen::in;

// 0Ah writes count cells from the cursor across the line end, each in the
// attribute the cell had, and leaves the cursor where it was.
TEST_F(Screen, RepeatedCharacterKeepsAttributesAndCursor)
{
    request(0x06, 0, 0x1F, 0x0000, 0x0150);  // lines 0 and 1 in 1Fh
    request(0x06, 0, 0x4E, 0x0100, 0x0100);  // (0, 1) in 4Eh
    at(78, 0);
    request(0x0A, 'A', 0, 3, 0);
    request(0x0A, 'B', 0, 1, 0);  // the cursor stayed at (78, 0)
    EXPECT_EQ(glyph(78, 0), L'B');
    EXPECT_EQ(glyph(79, 0), L'A');
    EXPECT_EQ(glyph(0, 1), L'A');
    EXPECT_EQ(glyph(1, 1), L' ');
    EXPECT_EQ(attr(79, 0), 0x1F);
    EXPECT_EQ(attr(0, 1), 0x4E);

    // 2000 from the last cell stop at the end of the screen
    at(79, 24);
    request(0x0A, 'Z', 0, 2000, 0);
    EXPECT_EQ(glyph(79, 24), L'Z');
    EXPECT_EQ(glyph(0, 0), L' ');
}

// 0Eh writes in the cell's attribute and moves on, to the next line after
// the last column.
TEST_F(Screen, TeletypeAdvancesAndWraps)
{
    request(0x06, 0, 0x1E, 0x0200, 0x0350);
    at(78, 2);
    for (int c : {'x', 'y', 'z'})
        request(0x0E, c, 0, 0, 0);
    EXPECT_EQ(glyph(78, 2), L'x');
    EXPECT_EQ(glyph(79, 2), L'y');
    EXPECT_EQ(glyph(0, 3), L'z');
    EXPECT_EQ(attr(0, 3), 0x1E);
}

// 06h with AL = 0 clears exactly the window, corners included, to its
// attribute; with any other AL it does nothing.
TEST_F(Screen, ClearWindow)
{
    at(10, 5);
    request(0x0A, '#', 0, 200, 0);
    request(0x06, 0, 0x4E, 0x050A, 0x060C);  // (10, 5) to (12, 6)
    request(0x06, 1, 0x70, 0x0000, 0x1950);  // ignored
    for (int y = 4; y <= 7; y++)
        for (int x = 9; x <= 13; x++) {
            bool inside = y >= 5 && y <= 6 && x >= 10 && x <= 12;
            EXPECT_EQ(attr(x, y), inside ? 0x4E : 0x07) << x << "," << y;
            bool written = (y == 5 && x >= 10) || y == 6 || y == 7;  // 410..609
            EXPECT_EQ(glyph(x, y), written && !inside ? L'#' : L' ') << x << "," << y;
        }
}

// The picture in the pad: every cell's code page 437 glyph, its attribute
// for 08h, and the colour pair that shows that attribute.
TEST_F(Screen, PictureCellsGlyphsAndColours)
{
    showpicture(3);
    for (int i = 0; i < 2000; i++) {
        int x = i % 80, y = i / 80;
        int a = picture[i] >> 8;
        short pair;
        ASSERT_EQ((unsigned)glyph(x, y, &pair), unicodeof(picture[i] & 0xFF)) << x << "," << y;
        ASSERT_EQ(attr(x, y), a) << x << "," << y;
        int fg, bg;
        colourof(a, COLORS, &fg, &bg);
        short pfg, pbg;
        pair_content(pair, &pfg, &pbg);
        ASSERT_EQ(pfg, fg) << x << "," << y;
        ASSERT_EQ(pbg, bg) << x << "," << y;
    }
}

// The palmtop identification answers as the HP 95LX only on a terminal at
// least 40x16 and smaller than 80x25; otherwise the reply stays as it was.
// 0Fh reports 80-column colour text.
TEST_F(Screen, IdentificationBySizeAndVideoMode)
{
    struct { int cols, lines; bool palmtop; } sizes[] = {
        {40, 16, true}, {79, 30, true}, {80, 24, true}, {80, 25, false}, {132, 50, false},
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
