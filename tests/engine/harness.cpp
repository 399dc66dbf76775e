/*
 * Gives a test a freshly reset simulated machine and a temporary directory of its own, and turns
 * what the machine shows into values that can be compared. Fixture files are decoded from UTF-8
 * into code page 437 cells; screendiff sets the result against the live grid, and menuof finds the
 * menu's columns in the same fixtures. The engine's state is global, so set-up and tear-down both
 * reset it. A malformed fixture throws with a message.
 */
#include "harness.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <cstdlib>

void enginetest::SetUp()
{
    sim::reset();
    home = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-XXXXXX").string();
    // mkdtemp writes the name it chose over the XXXXXX, so the string must be writable and is the
    // real path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    std::filesystem::current_path(dir);
}

void enginetest::TearDown()
{
    sim::reset();  // closes a log left open
    // The directory is left before it is removed, so that the next SetUp can still read a valid
    // current path.
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
}

void enginetest::start(bool palmtop)
{
    if (palmtop)
        sim::palmtop();
    // With no keys typed, -1 means the engine got as far as asking for one. A failure here leaves
    // start() but not the calling test.
    ASSERT_EQ(sim::run(), -1);
}

int enginetest::press(const std::vector<sim::key> &keys, bool palmtop)
{
    if (palmtop)
        sim::palmtop();
    sim::type(keys);
    return sim::run();
}

std::string enginetest::readlog() const
{
    // A log that was not written gives an empty string, the same as an empty log.
    std::ifstream in(dir / "ENGINE.LOG", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Code page 437 for the characters the fixtures use beyond ASCII.
static const std::map<char32_t, unsigned char> cp437 = {
    {U'│', 0xB3}, {U'╢', 0xB6}, {U'╣', 0xB9}, {U'║', 0xBA}, {U'╗', 0xBB},
    {U'╝', 0xBC}, {U'─', 0xC4}, {U'╟', 0xC7}, {U'╚', 0xC8}, {U'╔', 0xC9},
    {U'╩', 0xCA}, {U'╦', 0xCB}, {U'╠', 0xCC}, {U'═', 0xCD}, {U'╬', 0xCE},
    {U'╧', 0xCF}, {U'╤', 0xD1},
};

static std::vector<unsigned char> decode(const std::string &line)
{
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i < line.size();) {
        unsigned char b = line[i];
        char32_t c = b;
        // The lead byte tells how many bytes follow. E2 94 82 has two: E2 & 0F gives 2, then 94
        // makes 94h and 82 makes 2502h, the single line that the table turns into B3h.
        int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (more)
            c = b & (0x3F >> more);
        for (int k = 1; k <= more; k++)
            c = c << 6 | (line.at(i + k) & 0x3F);
        i += 1 + more;
        if (c < 0x80) {
            out.push_back((unsigned char)c);
        } else {
            auto it = cp437.find(c);
            if (it == cp437.end())
                throw std::runtime_error("fixture: character outside the table: " + line);
            out.push_back(it->second);
        }
    }
    return out;
}

screen loadscreen(const std::string &name)
{
    std::ifstream in(std::string(VANTOR_FIXTURES) + "/" + name);
    if (!in)
        throw std::runtime_error("fixture not found: " + name);
    screen s{};
    // Short and absent text lines stay blank, so a fixture need not pad them.
    std::memset(s.chars, ' ', sizeof s.chars);
    std::map<char, int> legend;
    char fill = 0;
    std::string line, section;
    int y = 0;
    bool attrsgiven = false;
    while (std::getline(in, line)) {
        if (section.empty()) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "cursor") {
                words >> s.curx >> s.cury;
            } else if (word == "attr") {
                char letter;
                std::string hex;
                words >> letter >> hex;
                legend[letter] = std::stoi(hex, nullptr, 16);
            } else if (word == "fill") {
                words >> fill;
            } else if (word == "text") {
                section = word;
            }
            continue;
        }
        if (line == "attrs") {
            section = line;
            y = 0;
            attrsgiven = true;
            continue;
        }
        if (y >= 25)
            throw std::runtime_error("fixture: more than 25 lines in " + name);
        if (section == "text") {
            // Width is counted after decoding: a frame character is three bytes in the file but
            // one cell.
            std::vector<unsigned char> cells = decode(line);
            if (cells.size() > 80)
                throw std::runtime_error("fixture: line wider than 80: " + line);
            std::copy(cells.begin(), cells.end(), s.chars[y]);
        } else {
            if (line.size() != 80)
                throw std::runtime_error("fixture: attribute line not 80 wide: " + line);
            for (int x = 0; x < 80; x++)
                s.attrs[y][x] = (unsigned char)legend.at(line[x]);
        }
        y++;
    }
    // With no attrs section the whole screen takes the fill letter's attribute; at() throws if
    // that letter has no attr line.
    if (!attrsgiven)
        std::memset(s.attrs, legend.at(fill), sizeof s.attrs);
    return s;
}

std::string screendiff(const screen &expected)
{
    std::ostringstream out;
    char buf[96];
    for (int y = 0; y < 25; y++)
        for (int x = 0; x < 80; x++) {
            int c = grid.chars[y][x], a = grid.attrs[y][x];
            if (c != expected.chars[y][x] || a != expected.attrs[y][x]) {
                std::snprintf(buf, sizeof buf, "(%d,%d): %02X/%02X, expected %02X/%02X\n", x, y,
                              c, a, expected.chars[y][x], expected.attrs[y][x]);
                out << buf;
            }
        }
    if (grid.curx != expected.curx || grid.cury != expected.cury)
        out << "cursor at (" << grid.curx << "," << grid.cury << ")\n";
    return out.str();
}

menuplace menuof(bool palmtop)
{
    screen s = loadscreen(palmtop ? "hp95.screen" : "pc.screen");
    for (int y = 24; y >= 0; y--) {
        // the menu's line is the lowest with the quit command; on the PC it
        // stands inside the frame, between the frame's blanks
        std::string line((const char *)s.chars[y], palmtop ? 40 : 80);
        if (line.find("QUIT") == std::string::npos)
            continue;
        // Strips blanks and the frame's double line, BAh, from both ends. The index is also the
        // screen column, because the line was taken from column 0.
        int first = (int)line.find_first_not_of(" \xba");
        int last = (int)line.find_last_not_of(" \xba");
        return {y, first, line.substr(first, last + 1 - first)};
    }
    throw std::runtime_error("fixture: no menu line");
}

int menuplace::marker(const std::string &word) const
{
    std::size_t at = text.find(word);
    if (at == std::string::npos)
        throw std::runtime_error("menu: no " + word + " in \"" + text + "\"");
    // With first 20 and the word SET at index 3 of the text, the marker cell is column 20 + 3 + 3
    // = 26.
    return first + (int)(at + word.size());
}

std::string digits31(const std::string &value)
{
    // The value must have at most 31 digits, as the subtraction is unsigned and would wrap. "42"
    // gets 29 zeros.
    return std::string(31 - value.size(), '0') + value;
}

long plainmaxvalue()
{
    return PORT_INT16 ? std::numeric_limits<short>::max() : std::numeric_limits<int>::max();
}

// The bell count is part of the text, so runs that ring a different number of times differ here;
// the log's contents are not included.
std::string snapshot()
{
    std::ostringstream out;
    for (int r = 0; r < 8; r++)
        out << rows[r] << "\n";
    out << "setmode " << setmode << " bellon " << bellon << " logon " << logon << " row "
        << currow << " place " << curplace << " turns " << turns << " cursor "
        << grid.curx << "," << grid.cury << " bells " << sim::machine.bells
        << "\n";
    for (int y = 0; y < 25; y++) {
        out << sim::text(0, y, 80) << " ";
        for (int x = 0; x < 80; x++) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", grid.attrs[y][x]);
            out << hex;
        }
        out << "\n";
    }
    return out.str();
}
