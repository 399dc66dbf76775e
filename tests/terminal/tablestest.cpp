// The terminal port's tables: code page 437, the colours, the keys and the
// layout a terminal size allows.
#include <curses.h>
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "tables.h"

// Codes 128..255 against the C library's own code page 437 converter.
TEST(CodePage, UpperHalfMatchesTheCLibrary)
{
    iconv_t cd = iconv_open("UTF-32LE", "IBM437");
    if (cd == (iconv_t)-1)
        GTEST_SKIP() << "the C library has no IBM437 converter";
    for (int c = 128; c < 256; c++) {
        char in = (char)c;
        unsigned char out[4] = {0, 0, 0, 0};
        char *inp = &in, *outp = (char *)out;
        size_t inleft = 1, outleft = 4;
        ASSERT_NE(iconv(cd, &inp, &inleft, &outp, &outleft), (size_t)-1) << c;
        unsigned int u = out[0] | out[1] << 8 | out[2] << 16 | (unsigned)out[3] << 24;
        EXPECT_EQ(unicodeof(c), u) << "code " << c;
    }
    iconv_close(cd);
}

// The glyphs of the control codes and the box drawing of the picture, by
// the Unicode names of the characters.
TEST(CodePage, GlyphsOfControlCodesAndBoxDrawing)
{
    struct { int code; unsigned int unicode; } glyphs[] = {
        {0x00, 0x0020}, {0x01, 0x263A}, {0x02, 0x263B}, {0x03, 0x2665}, {0x07, 0x2022},
        {0x0A, 0x25D9}, {0x0D, 0x266A}, {0x10, 0x25BA}, {0x18, 0x2191}, {0x1B, 0x2190},
        {0x1F, 0x25BC}, {0x7F, 0x2302},
        {0xC9, 0x2554}, {0xCD, 0x2550}, {0xBB, 0x2557}, {0xBA, 0x2551}, {0xC8, 0x255A},
        {0xBC, 0x255D}, {0xD1, 0x2564}, {0xB3, 0x2502}, {0xCC, 0x2560}, {0xCE, 0x256C},
        {0xCB, 0x2566}, {0xCF, 0x2567}, {0xB9, 0x2563}, {0xC7, 0x255F}, {0xC4, 0x2500},
        {0xB6, 0x2562}, {0xCA, 0x2569},
    };
    for (auto g : glyphs)
        EXPECT_EQ(unicodeof(g.code), g.unicode) << "code " << g.code;
    for (int c = 0x20; c < 0x7F; c++)
        EXPECT_EQ(unicodeof(c), (unsigned)c) << "code " << c;
}

// Every code but 0 (blank, like the space) has a glyph of its own, and the
// glyph typed back gives the code, so a typed character acts by its code.
TEST(CodePage, TypedGlyphsGiveTheirCodes)
{
    std::set<unsigned int> seen;
    for (int c = 1; c < 256; c++) {
        EXPECT_TRUE(seen.insert(unicodeof(c)).second) << "code " << c << " shares its glyph";
        EXPECT_EQ(cp437of(unicodeof(c)), c) << "code " << c;
    }
    struct { unsigned int typed; int code; } typed[] = {
        {'\r', 13}, {'\t', 9}, {27, 27}, {1, 1}, {127, 127}, {' ', 32},
        {0x00E9, 0x82}, {0x00C4, 0x8E}, {0x00A0, 0xFF},
        {0x20AC, -1}, {0x1F600, -1}, {0x0100, -1},
    };
    for (auto t : typed)
        EXPECT_EQ(cp437of(t.typed), t.code) << "U+" << std::hex << t.typed;
}

// The PC's colours by name, in curses' colour numbers.
TEST(Colours, SixteenEightAndNone)
{
    const int black = COLOR_BLACK, blue = COLOR_BLUE, green = COLOR_GREEN, cyan = COLOR_CYAN,
              red = COLOR_RED, magenta = COLOR_MAGENTA, brown = COLOR_YELLOW,
              grey = COLOR_WHITE;
    const int pcorder[8] = {black, blue, green, cyan, red, magenta, brown, grey};
    struct { int attr, ncolours, fg, bg, bold; } cases[] = {
        // the picture's border, field and frame: bright on blue
        {0x1C, 256, red + 8, blue, 0},  {0x1E, 256, brown + 8, blue, 0},
        {0x1F, 256, grey + 8, blue, 0}, {0x1C, 16, red + 8, blue, 0},
        {0x1C, 8, red, blue, 1},        {0x1E, 8, brown, blue, 1},
        {0x1F, 8, grey, blue, 1},       {0x17, 8, grey, blue, 0},
        // the PC's plain text is the terminal's own colours
        {0x07, 256, -1, -1, 0},         {0x07, 8, -1, -1, 0},
        // bit 7 (blinking) is not shown
        {0x9F, 16, grey + 8, blue, 0},  {0x87, 16, -1, -1, 0},
        // no colour at all: plain text
        {0x1F, 0, -1, -1, 0},           {0x1C, 2, -1, -1, 0},
    };
    for (auto c : cases) {
        int fg = 99, bg = 99;
        int bold = colourof(c.attr, c.ncolours, &fg, &bg);
        EXPECT_EQ(fg, c.fg) << std::hex << c.attr << " on " << std::dec << c.ncolours;
        EXPECT_EQ(bg, c.bg) << std::hex << c.attr << " on " << std::dec << c.ncolours;
        EXPECT_EQ(bold, c.bold) << std::hex << c.attr << " on " << std::dec << c.ncolours;
    }
    // every foreground and background colour, dark, on 16 colours
    for (int f = 0; f < 8; f++)
        for (int b = 0; b < 8; b++) {
            if (f == 7 && b == 0)
                continue;
            int fg, bg;
            colourof(b << 4 | f, 16, &fg, &bg);
            EXPECT_EQ(fg, pcorder[f]) << f << " on " << b;
            EXPECT_EQ(bg, pcorder[b]) << f << " on " << b;
        }
}

static std::vector<int> codesof(int function, unsigned int key)
{
    int codes[2] = {-1, -1};
    int n = keycodes(function, key, codes);
    return std::vector<int>(codes, codes + n);
}

TEST(Keys, FunctionKeysArrowsAndCharacters)
{
    using v = std::vector<int>;
    struct { int function; unsigned int key; v codes; } cases[] = {
        {1, KEY_F(1), {0, 59}},    {1, KEY_F(5), {0, 63}},    {1, KEY_F(10), {0, 68}},
        {1, KEY_F(11), {0, 133}},  {1, KEY_F(12), {0, 134}},
        {1, KEY_F(17), {0, 88}},   {1, KEY_F(13), {0, 84}},   {1, KEY_F(22), {0, 93}},
        {1, KEY_F(25), {0, 94}},   {1, KEY_F(49), {0, 104}},
        {1, KEY_UP, {0, 72}},      {1, KEY_LEFT, {0, 75}},    {1, KEY_RIGHT, {0, 77}},
        {1, KEY_DOWN, {0, 80}},    {1, KEY_HOME, {0, 71}},    {1, KEY_END, {0, 79}},
        {1, KEY_PPAGE, {0, 73}},   {1, KEY_NPAGE, {0, 81}},   {1, KEY_IC, {0, 82}},
        {1, KEY_DC, {0, 83}},      {1, KEY_ENTER, {13}},      {1, KEY_BACKSPACE, {8}},
        // keys the PC has not, and the resize, give no key at all
        {1, KEY_F(23), {}},        {1, KEY_F(24), {}},        {1, KEY_RESIZE, {}},
        {1, KEY_MOUSE, {}},
        // characters: their code page 437 codes, also a command's code
        {0, '7', {'7'}},           {0, 'a', {'a'}},           {0, '\r', {13}},
        {0, 27, {27}},             {0, 0x2500, {196}},        {0, 0x2557, {187}},
        {0, 0x00E9, {0x82}},       {0, 0, {0, 3}},            {0, 0x1F600, {}},
    };
    for (auto &c : cases)
        EXPECT_EQ(codesof(c.function, c.key), c.codes)
            << (c.function ? "key " : "character ") << c.key;
}

// In the VT220's numbering Shift+F1..F10 are F11..F20, and nothing lies
// beyond; the unshifted keys stay.
TEST(Keys, VT220Numbering)
{
    using v = std::vector<int>;
    struct { unsigned int key; v codes; } cases[] = {
        {KEY_F(1), {0, 59}},  {KEY_F(10), {0, 68}}, {KEY_F(11), {0, 84}}, {KEY_F(15), {0, 88}},
        {KEY_F(17), {0, 90}}, {KEY_F(20), {0, 93}}, {KEY_F(21), {}},      {KEY_F(25), {}},
        {KEY_UP, {0, 72}},
    };
    keynumbering(1);
    for (auto &c : cases)
        EXPECT_EQ(codesof(1, c.key), c.codes) << "key F" << c.key - KEY_F0;
    keynumbering(0);
}

// The bytes each terminal family sends, through curses with the terminal's
// entry and the port's additions, down to the PC's codes: F1, F4, F5,
// Shift+F5 (216: 0 and 88) and Up on each, PuTTY's own under TERM=xterm,
// both numberings' Shift+F5 under screen, whose entry lists neither, and
// xterm's function keys under the VT100's entry, which lists others.
TEST(Keys, EachTerminalFamilysSequences)
{
    using v = std::vector<int>;
    const v f1 = {0, 59}, f4 = {0, 62}, f5 = {0, 63}, shiftf5 = {0, 88}, up = {0, 72};
    struct { const char *term, *sequence; v codes; } cases[] = {
        {"linux", "\033[[A", f1},           {"linux", "\033[[D", f4},
        {"linux", "\033[[E", f5},           {"linux", "\033[28~", shiftf5},
        {"linux", "\033[A", up},            {"linux", "\033[25~", {0, 86}},
        {"rxvt-unicode", "\033[11~", f1},   {"rxvt-unicode", "\033[14~", f4},
        {"rxvt-unicode", "\033[15~", f5},   {"rxvt-unicode", "\033[28~", shiftf5},
        {"rxvt-unicode", "\033[A", up},
        {"screen-256color", "\033OP", f1},  {"screen-256color", "\033OS", f4},
        {"screen-256color", "\033[15~", f5}, {"screen-256color", "\033[15;2~", shiftf5},
        {"screen-256color", "\033[28~", shiftf5}, {"screen-256color", "\033OA", up},
        {"xterm", "\033OP", f1},            {"xterm", "\033OS", f4},
        {"xterm", "\033[15~", f5},          {"xterm", "\033[15;2~", shiftf5},
        {"xterm", "\033OA", up},            {"xterm", "\033[1;2R", {0, 86}},
        // PuTTY under TERM=xterm
        {"xterm", "\033[11~", f1},          {"xterm", "\033[14~", f4},
        {"xterm", "\033[28~", shiftf5},
        {"tmux-256color", "\033[15;2~", shiftf5}, {"tmux-256color", "\033[28~", shiftf5},
        // xterm's keys (as tmux sends them) under the VT100's entry, whose
        // F5..F10 are keypad sequences; those stay its own
        {"vt100", "\033OP", f1},            {"vt100", "\033[15~", f5},
        {"vt100", "\033[18~", {0, 65}},     {"vt100", "\033[21~", {0, 68}},
        {"vt100", "\033[15;2~", shiftf5},   {"vt100", "\033Ot", f5},
    };
    // The Linux console's entry gives no size; curses takes it from here.
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    FILE *out = fopen("/dev/null", "w"), *in = fopen("/dev/null", "r");
    const char *current = "";
    SCREEN *screen = nullptr;
    for (auto &c : cases) {
        if (strcmp(c.term, current) != 0) {
            if (screen) {
                endwin();
                delscreen(screen);
            }
            screen = newterm(c.term, out, in);
            ASSERT_NE(screen, nullptr) << c.term;
            keypad(stdscr, TRUE);  // curses learns the entry's keys
            learnkeys();
            current = c.term;
        }
        int key = key_defined(c.sequence);
        EXPECT_EQ(key > 0 ? codesof(1, (unsigned)key) : v{}, c.codes)
            << c.term << " " << c.sequence + 1;
    }
    endwin();
    delscreen(screen);
    keynumbering(0);
    fclose(out);
    fclose(in);
}

TEST(Layout, BySize)
{
    struct { int cols, lines, layout; } cases[] = {
        {39, 16, 0}, {40, 15, 0}, {20, 100, 0}, {200, 10, 0},
        {40, 16, 1}, {79, 25, 1}, {80, 23, 1},  {100, 20, 1}, {60, 60, 1},
        {80, 24, 2}, {80, 25, 2}, {81, 26, 2}, {200, 60, 2}, {200, 24, 2},
    };
    for (auto c : cases)
        EXPECT_EQ(layoutof(c.cols, c.lines), c.layout) << c.cols << "x" << c.lines;
}
