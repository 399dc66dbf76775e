// Start-up, the two layouts, the picture and the quit screen.
#include "harness.h"

#include <cstring>

using namespace sim;

class screens : public enginetest {};

TEST_F(screens, startupmatchesthefixtureofeachlayout)
{
    for (bool palmtop : {false, true}) {
        SCOPED_TRACE(palmtop ? "HP 95LX" : "PC");
        sim::reset();
        screen expected = loadscreen(palmtop ? "hp95.screen" : "pc.screen");
        start(palmtop);
        EXPECT_EQ(hp95, palmtop);
        EXPECT_EQ(screendiff(expected), "");
        EXPECT_EQ(grid.offscreen, 0);
        EXPECT_EQ(machine.bells, 0);
    }
}

// Teletype into a BIOS screen's last cell moves the cursor past the end and
// scrolls the whole screen up a line. The palmtop's menu ends in that cell
// of its 40x16 screen; redrawn again and again, it must leave the screen in
// place, and no teletype request may land there, in either layout.
TEST_F(screens, themenuneverteletypesintothescreenslastcell)
{
    for (bool palmtop : {false, true}) {
        SCOPED_TRACE(palmtop ? "HP 95LX" : "PC");
        sim::reset();
        screen expected = loadscreen(palmtop ? "hp95.screen" : "pc.screen");
        // every flag changed and changed back: the start-up screen again
        EXPECT_EQ(press({F4, F4, F8, F8, F7, F7, F4, F8, F8, F4}, palmtop), -1);
        EXPECT_EQ(screendiff(expected), "");
        int columns = palmtop ? 40 : 80, lines = palmtop ? 16 : 25;
        const menuplace menu = menuof(palmtop);
        int x = 0, y = 0, menus = 0;
        for (const event &e : machine.record) {
            if (e.what != kind::video || e.interrupt != 0x10)
                continue;
            if (e.ah == 0x02) {
                x = e.dl;
                y = e.dh;
            } else if (e.ah == 0x0E) {
                EXPECT_FALSE(x == columns - 1 && y == lines - 1) << "teletype of " << (char)e.al;
                if (++x == columns) {
                    x = 0;
                    y++;
                }
            }
            menus += e.ah == 0x02 && e.dh == menu.line && e.dl == menu.first;
        }
        EXPECT_EQ(menus, 11);
    }
}

TEST_F(screens, startupasksforthepalmtopfirstthenreadstheattribute)
{
    start();
    ASSERT_GE(machine.record.size(), 2u);
    const event &id = machine.record[0];
    EXPECT_EQ(id.interrupt, 0x15);
    EXPECT_EQ(id.ah, 0x4D);
    EXPECT_EQ(id.al, 0xD4);
    // the first request: every other register still zero
    EXPECT_EQ(id.bh | id.bl | id.ch | id.cl | id.dh | id.dl, 0);
    const event &read = machine.record[1];
    EXPECT_EQ(read.interrupt, 0x10);
    EXPECT_EQ(read.ah, 0x08);
    EXPECT_EQ(read.bh, 0);
}

TEST_F(screens, onlytheexactpalmtopanswerchoosesitslayout)
{
    struct {
        int reply[4];
        bool palmtop;
    } cases[] = {
        {{0x48, 0x50, 0x01, 0x01}, true},
        {{0x49, 0x50, 0x01, 0x01}, false},
        {{0x48, 0x51, 0x01, 0x01}, false},
        {{0x48, 0x50, 0x00, 0x01}, false},
        {{0x48, 0x50, 0x01, 0x02}, false},
        {{0x50, 0x48, 0x01, 0x01}, false},
        {{-1, 0, 0, 0}, false},  // no answer at all
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.reply[0] << " " << c.reply[1] << " "
                                        << c.reply[2] << " " << c.reply[3]);
        sim::reset();
        std::copy(c.reply, c.reply + 4, machine.idreply);
        start();
        EXPECT_EQ(hp95, c.palmtop);
        EXPECT_EQ(grid.curx, c.palmtop ? 36 : 51);
        EXPECT_EQ(grid.cury, c.palmtop ? 11 : 14);
        EXPECT_EQ(count(kind::picture), c.palmtop ? 0 : 1);
        EXPECT_EQ(text(9, 1, 7), c.palmtop ? "Tabulon" : "       ");
    }
}

TEST_F(screens, thepicturegoestothesegmentofthevideomode)
{
    for (int mode : {3, 7, 2}) {
        SCOPED_TRACE(mode);
        sim::reset();
        grid.mode = mode;
        start();
        // the mode request comes right before the picture, and its answer
        // is what the picture is shown by
        std::size_t i = 0;
        while (machine.record[i].what != kind::picture)
            i++;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(machine.record[i - 1].ah, 0x0F);
        EXPECT_EQ(machine.record[i].value, mode);
        EXPECT_EQ(machine.picturesegment, mode == 7 ? 0xB000u : 0xB800u);
    }
}

TEST_F(screens, thepictureisshownonceandnevertouchedagain)
{
    screen expected = loadscreen("pc.screen");
    const int menuy = menuof(false).line;
    type({F1, F5, F5, F4, F1, chr('7'), F3, F2, F8, F8});
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(count(kind::picture), 1);
    for (int y = 0; y < 25; y++)
        for (int x = 0; x < 80; x++) {
            bool ongrid = y >= 7 && y <= 14 && x >= 18 && x <= 52;
            bool written = ongrid || y == 20 || y == menuy;
            if (!written) {
                EXPECT_EQ(grid.chars[y][x], expected.chars[y][x]) << x << "," << y;
            }
            EXPECT_EQ(grid.attrs[y][x], expected.attrs[y][x]) << x << "," << y;
        }
}

// The layout chosen again where the engine waits for a key, the machine
// now answering for the other screen: every cell, colour and the cursor as
// the same keys give them in that layout from the start, the rows, the
// counter, the mode, the markers and the log's message carried on, and the
// keys after it acting there as they do there.
TEST_F(screens, alayoutchosenagaindrawswhatthesamekeysgivethere)
{
    const std::vector<key> before = {chr('4'), up, chr('3'), up, chr('2'), left, F7, F5, F5, F5};
    const std::vector<key> after = {F4, chr('9'), down, F8, F5, F5};
    long reads = 0;
    for (const key &k : before)
        reads += k.second >= 0 ? 2 : 1;
    for (bool logfails : {false, true})
        for (bool frompalmtop : {false, true})
            for (bool keysafter : {false, true}) {
                SCOPED_TRACE(std::string(frompalmtop ? "HP 95LX to PC" : "PC to HP 95LX")
                             + (logfails ? ", the log refused" : "") + (keysafter ? ", keys after" : ""));
                std::string shown[2];
                for (bool switched : {false, true}) {
                    sim::reset();
                    std::filesystem::remove_all("ENGINE.LOG");
                    if (logfails)
                        std::filesystem::create_directory("ENGINE.LOG");
                    if (switched == frompalmtop)
                        sim::palmtop();
                    if (switched)
                        machine.atkeyread[reads] = [frompalmtop] {
                            if (frompalmtop) {
                                for (int &b : machine.idreply)
                                    b = -1;
                                machine.columns = gridcolumns;
                                machine.lines = gridlines;
                            } else {
                                sim::palmtop();
                            }
                            relayout();
                        };
                    type(before);
                    if (keysafter)
                        type(after);
                    EXPECT_EQ(run(), -1);
                    EXPECT_EQ(hp95, !frompalmtop);
                    EXPECT_EQ(grid.offscreen, 0);
                    shown[switched] = snapshot();
                }
                EXPECT_EQ(shown[1], shown[0]);
            }
}

TEST_F(screens, quitclearsthescreeninthestartcoloursandreturnszero)
{
    for (bool palmtop : {false, true}) {
        SCOPED_TRACE(palmtop ? "HP 95LX" : "PC");
        sim::reset();
        EXPECT_EQ(press({chr('5'), F4, F10}, palmtop), 0);
        for (int y = 0; y < 25; y++)
            for (int x = 0; x < 80; x++) {
                ASSERT_EQ(grid.chars[y][x], ' ') << x << "," << y;
                ASSERT_EQ(grid.attrs[y][x], 0x2A) << x << "," << y;
            }
        EXPECT_EQ(grid.curx, 0);
        EXPECT_EQ(grid.cury, 0);
        std::size_t n = machine.record.size();
        ASSERT_GE(n, 3u);
        const event &clear = machine.record[n - 3], &home = machine.record[n - 2],
                    &spaces = machine.record[n - 1];
        EXPECT_EQ(clear.ah, 0x06);
        EXPECT_EQ(clear.al, 0);
        EXPECT_EQ(clear.bh, 0x2A);
        EXPECT_EQ(clear.ch | clear.cl, 0);
        EXPECT_EQ(clear.dh, 25);
        EXPECT_EQ(clear.dl, 80);
        EXPECT_EQ(home.ah, 0x02);
        EXPECT_EQ(home.dh | home.dl | home.bh, 0);
        EXPECT_EQ(spaces.ah, 0x0A);
        EXPECT_EQ(spaces.al, ' ');
        EXPECT_EQ(spaces.cx, 2000u);
    }
}

TEST_F(screens, requestcounts)
{
    start();
    std::size_t from = machine.record.size();
    drawrow(3);
    EXPECT_EQ(videorequests(from), 65);
    // the row's requests: label by teletype, the colon, then each digit with
    // its own positioning; column xorigin + 2 never written
    const event &label = machine.record[from + 1], &colon = machine.record[from + 2];
    EXPECT_EQ(label.ah, 0x0E);
    EXPECT_EQ(label.al, '4');
    EXPECT_EQ(colon.ah, 0x0A);
    EXPECT_EQ(colon.al, ':');
    EXPECT_EQ(colon.cx, 1u);
    for (int i = 0; i < 31; i++) {
        const event &at = machine.record[from + 3 + 2 * i];
        EXPECT_EQ(at.ah, 0x02);
        EXPECT_EQ(at.dl, 21 + i);
        EXPECT_EQ(at.dh, 10);
    }

    struct {
        const char *what;
        key k;
        long requests;
    } keys[] = {
        {"digit: the row, the step right, the cursor put back", chr('1'), 65 + 1 + 1},
        {"ignored key: the cursor put back", F6, 1},
        {"F1: eight rows, the counter, the cursor", F1, 8 * 65 + 1 + 7 + 1},
        {"F8: the menu with the SET marker, the cursor", F8, 1 + 76 + 2 + 1},
    };
    for (auto &c : keys) {
        SCOPED_TRACE(c.what);
        sim::reset();
        type({c.k});
        EXPECT_EQ(run(), -1);
        std::size_t firstkey = 0;
        while (machine.record[firstkey].what != kind::keyread)
            firstkey++;
        EXPECT_EQ(videorequests(firstkey), c.requests);
    }
}

TEST_F(screens, theprimitivesasthebioscarriesthemout)
{
    start();
    unsigned char attrs[25][80];
    std::memcpy(attrs, grid.attrs, sizeof attrs);

    std::size_t from = machine.record.size();
    putstr("");
    EXPECT_EQ(videorequests(from), 0);
    EXPECT_EQ(grid.curx, 51);

    setcursor(0, 0);
    putchars(' ', 2000);
    for (int y = 0; y < 25; y++)
        EXPECT_EQ(text(0, y, 80), std::string(80, ' ')) << y;
    EXPECT_EQ(std::memcmp(attrs, grid.attrs, sizeof attrs), 0);
    EXPECT_EQ(grid.curx, 0);
    EXPECT_EQ(grid.cury, 0);

    setcursor(5, 3);
    puttty('A');
    putchars(':', 1);
    EXPECT_EQ(text(5, 3, 2), "A:");
    EXPECT_EQ(grid.curx, 6);

    setcursor(78, 2);
    putchars('x', 4);  // on across the line end
    EXPECT_EQ(text(77, 2, 3), " xx");
    EXPECT_EQ(text(0, 3, 3), "xx ");
    EXPECT_EQ(grid.curx, 78);

    struct {
        int row, place, column, line;
    } cells[] = {{7, 31, 51, 14}, {0, 1, 21, 7}, {7, 32, 52, 14}, {3, 15, 35, 10}};
    for (auto &c : cells) {
        gotogrid(c.row, c.place);
        EXPECT_EQ(grid.curx, c.column);
        EXPECT_EQ(grid.cury, c.line);
    }
    EXPECT_EQ(grid.offscreen, 0);
}

// Pointing at the menu line: every cell of a command's drawn text, and the
// marker cell after SET, RUN, LOG and BELL, gives that command's key; the
// blanks between commands and every other line give none.
TEST_F(screens, menucellsgivetheirkeys)
{
    const int palmtopkeys[8] = {187, 188, 189, 190, 191, 193, 194, 196};
    for (bool palmtop : {false, true}) {
        SCOPED_TRACE(palmtop ? "HP 95LX" : "PC");
        sim::reset();
        start(palmtop);
        // the menu text and the frame's blank field beside it, as wide on
        // either side
        const menuplace menu = menuof(palmtop);
        int line = menu.line, first = menu.first, width = palmtop ? 40 : 80;
        std::string drawn = std::string(first, ' ') + text(first, line, width - 2 * first);
        int word = -1, key = 0;
        bool marked = false;
        for (int x = first; x < (int)drawn.size(); x++) {
            int expected = 0;
            if (drawn[x] != ' ') {
                if (x == 0 || drawn[x - 1] == ' ') {
                    word++;
                    std::string rest = drawn.substr(x, drawn.find(' ', x) - x);
                    key = palmtop ? palmtopkeys[word] : 186 + std::atoi(rest.c_str() + 1);
                    marked = rest.find("SET") != std::string::npos || rest.find("RUN") != std::string::npos
                        || rest.find("LOG") != std::string::npos || rest.find("BELL") != std::string::npos;
                }
                expected = key;
            } else if (drawn[x - 1] != ' ' && drawn[x - 1] != '*' && marked) {
                expected = key;  // the marker cell, blank while the marker is off
            }
            EXPECT_EQ(menukey(x, line), expected) << "column " << x << " of \"" << drawn << "\"";
        }
        EXPECT_EQ(word, 7);
        for (int other : {0, line - 1, line + 1})
            for (int x = 0; x < width; x++)
                ASSERT_EQ(menukey(x, other), 0) << x << "," << other;
    }
}
