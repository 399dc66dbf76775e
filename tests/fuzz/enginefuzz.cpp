// Fuzz target: the engine on the simulated PC, any sequence of key codes.
// Before every key read and when the engine stops, the rows hold 31 digits
// each, the operator's cursor is on a row and a place and the screen's cursor
// on the grid cell the engine parks it on, the screen shows the rows, the
// turn counter and the menu for the engine's state, every cell holds a
// character and a colour that the layout draws, nothing stands beyond the
// BIOS's screen or was written with the cursor off it, and ENGINE.LOG has
// only gained whole lines of 31 digits and CR LF, the last of them T.
//
// An input is one byte of set-up and then the key codes, one byte each:
//   bit 0      the palmtop layout (40x16) instead of the PC's
//   bits 1-2   ENGINE.LOG: 1 a directory (it cannot be opened), 2 a link to
//              /dev/full (no line can be written), else a file
//   bits 3-4   how many polls continuous running finds no key waiting, so
//              how many turns each Shift+F5 makes
//   bits 5-7   where there is a tick clock: 0 for its start in the day, else
//              how many ticks before midnight it starts
//
// What a layout draws is learnt once from the engine itself, by a tour of
// every drawing operation in each layout: every character and colour that
// stands on the screen between keys (so not the turn's passing marker), and
// the menu line for each state of the SET, LOG and BELL markers. A fault
// that the tour shows too is the screen tests' to find; this finds what only
// some sequences of keys bring out.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "quarantine.h"
#include "simpc.h"

// ENGINE.LOG through the ports' own log code, in a directory of the
// target's own rather than the current one, where the fuzzer keeps its
// corpus and what it finds.
static std::string logpath;
static FILE *logfopen(const char *, const char *mode)
{
    return fopen(logpath.c_str(), mode);
}
#define fopen logfopen
#include STDLOG
#undef fopen

using namespace sim;

namespace {

enum logplace { logplain, logdirectory, logfull };

struct layout {
    bool chars[256];
    bool attrs[256];
    std::map<int, std::string> menu[2][2][2];  // menu lines by setmode, logon, bellon
};
layout layouts[2];  // the PC's, then the palmtop's

std::string logseen;  // ENGINE.LOG as the last check found it
int place;
std::string workdir;

void fail(const char *what, const std::string &detail = "")
{
    fprintf(stderr, "engine: %s %s\n", what, detail.c_str());
    abort();
}

// A fresh machine and engine, with ENGINE.LOG absent, a directory or a link
// to a device that takes no byte.
void prepare(bool palmtop, int where)
{
    sim::reset();
    if (palmtop)
        sim::palmtop();
    if (unlink(logpath.c_str()) != 0)
        rmdir(logpath.c_str());
    if ((where == logdirectory && mkdir(logpath.c_str(), 0700) != 0)
        || (where == logfull && symlink("/dev/full", logpath.c_str()) != 0))
        fail("cannot prepare ENGINE.LOG");
    place = where;
    logseen.clear();
}

// Every character and colour on the screen.
void gather(layout &l)
{
    for (int y = 0; y < gridlines; y++)
        for (int x = 0; x < gridcolumns; x++) {
            l.chars[grid.chars[y][x]] = true;
            l.attrs[grid.attrs[y][x]] = true;
        }
}

// Runs the keys on a fresh machine, gathering the screen before every key
// read and at the end; extra[n] runs before read n.
int tour(layout &l, bool palmtop, int where, const std::vector<key> &keys,
         std::map<long, std::function<void()>> extra = {})
{
    prepare(palmtop, where);
    sim::type(keys);
    for (long n = 0; n <= (long)machine.keys.size(); n++) {
        auto more = extra.count(n) ? extra[n] : std::function<void()>();
        machine.atkeyread[n] = [&l, more] {
            gather(l);
            if (more)
                more();
        };
    }
    int status = sim::run();
    gather(l);
    return status;
}

void learn(bool palmtop)
{
    layout &l = layouts[palmtop];
    static const plain most = (plain)((word)~(word)0 >> 1);
    // Digits, negation, the moves and clears in SET mode, the bell and the
    // log markers, a turn, continuous running, the counter at its most
    // negative count, the quit screen; then the two log messages.
    std::vector<key> keys = {chr('0'), chr('1'), chr('2'), chr('3'), chr('4'), chr('5'),
        chr('6'), chr('7'), chr('8'), chr('9'), F3, up, left, F2, right, down, F1, F8, F8,
        F7, F4, F5, shiftF5, chr('x'), F7};
    long lastturn = 0;  // the read of the last F5
    for (const key &k : keys)
        lastturn += k.second >= 0 ? 2 : 1;
    keys.insert(keys.end(), {F5, F4, F10});
    int status = tour(l, palmtop, logplain, keys,
        {{0, [] { machine.holdpolls = 2; }}, {lastturn, [] { turns = most; }}});
    if (status != 0 || tour(l, palmtop, logdirectory, {F7, F10}) != 0
        || tour(l, palmtop, logfull, {F7, F10}) != 0)
        fail("the tour did not end at F10");

    // The lines drawmenu writes, in every state of its markers.
    for (int s = 0; s < 2; s++)
        for (int g = 0; g < 2; g++)
            for (int b = 0; b < 2; b++) {
                prepare(palmtop, logplain);
                sim::run();
                setmode = (plain)s;
                logon = (plain)g;
                bellon = (plain)b;
                machine.record.clear();
                drawmenu();
                for (const event &e : machine.record)
                    if (e.what == kind::video && e.ah == 0x02)
                        l.menu[s][g][b][e.dh] = sim::text(0, e.dh, gridcolumns);
            }
}

bool isdigits(const char *p, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

// ENGINE.LOG only grows, by whole lines of 31 digits and CR LF, and the last
// line written is T.
void checklog()
{
    struct stat st;
    if (place != logplain || stat(logpath.c_str(), &st) != 0 || (size_t)st.st_size == logseen.size())
        return;
    if ((size_t)st.st_size < logseen.size() || st.st_size % 33 != 0)
        fail("ENGINE.LOG is not whole lines", std::to_string(st.st_size));
    FILE *f = fopen(logpath.c_str(), "rb");
    std::string more(st.st_size - logseen.size(), 0);
    if (!f || fseek(f, (long)logseen.size(), SEEK_SET) != 0
        || fread(&more[0], 1, more.size(), f) != more.size())
        fail("ENGINE.LOG cannot be read");
    fclose(f);
    for (size_t at = 0; at < more.size(); at += 33)
        if (!isdigits(&more[at], 31) || more.compare(at + 31, 2, "\r\n") != 0)
            fail("ENGINE.LOG has a line that is not 31 digits", more.substr(at, 33));
    if (more.compare(more.size() - 33, 31, rows[7]) != 0)
        fail("the last line of ENGINE.LOG is not T", more.substr(more.size() - 33, 31));
    logseen += more;
}

// Whether the screen shows the text at (column, line).
bool shows(int column, int line, const char *text)
{
    return memcmp(&grid.chars[line][column], text, strlen(text)) == 0;
}

void check(bool running)
{
    const layout &l = layouts[hp95 ? 1 : 0];
    for (int r = 0; r < 8; r++)
        if (!isdigits(rows[r], 31) || rows[r][31] != 0)
            fail("a row is not 31 digits", std::string(rows[r], 32));
    if (currow < 0 || currow > 7 || curplace < 1 || curplace > 31)
        fail("the cursor is off the rows", std::to_string(currow) + " " + std::to_string(curplace));
    for (int y = 0; y < gridlines; y++)
        for (int x = 0; x < gridcolumns; x++) {
            if (!l.chars[grid.chars[y][x]] || !l.attrs[grid.attrs[y][x]])
                fail("a cell the layout never draws", sim::text(0, y, gridcolumns));
            if ((x >= machine.columns || y >= machine.lines) && grid.chars[y][x] != ' ')
                fail("a character beyond the BIOS's screen", sim::text(0, y, gridcolumns));
        }
    if (grid.offscreen)
        fail("a character written with the cursor off the screen");
    checklog();
    if (!running) {
        for (int y = 0; y < gridlines; y++)
            for (int x = 0; x < gridcolumns; x++)
                if (grid.chars[y][x] != ' ')
                    fail("the quit screen is not clear", sim::text(0, y, gridcolumns));
        if (grid.curx != 0 || grid.cury != 0)
            fail("the cursor is not home after the quit");
        if (logfile)
            fail("the log is open after the quit");
        return;
    }

    // The screen's cursor: on the operator's cursor in SET mode; in RUN
    // mode on T's units digit, or beside it while continuous running waits.
    int x = grid.curx - xorigin - 2, y = grid.cury - yorigin;
    bool parked = setmode ? y == currow && x == curplace : y == 7 && (x == 31 || x == 32);
    if (!parked)
        fail("the screen's cursor is off its place", std::to_string(x) + "," + std::to_string(y));
    for (int r = 0; r < 8; r++)
        if (grid.chars[yorigin + r][xorigin] != labels[r] || grid.chars[yorigin + r][xorigin + 1] != ':'
            || !shows(xorigin + 3, yorigin + r, rows[r]))
            fail("a row on the screen is not the row", sim::text(0, yorigin + r, gridcolumns));
    // The count, and the blank after it.
    char counter[32];
    snprintf(counter, sizeof counter, "Turns: %ld ", (long)turns);
    if (!shows(xorigin + 14, counterline(), counter))
        fail("the counter is not the count", sim::text(0, counterline(), gridcolumns) + counter);
    for (const auto &line : l.menu[setmode][logon][bellon])
        if (!shows(0, line.first, line.second.c_str()))
            fail("the menu is not the state", sim::text(0, line.first, gridcolumns));
}

// The checks before every key read, one function for the whole input rather
// than a hook of its own for each read, which the input allocated and freed.
long inputholdpolls;

void beforeread()
{
    machine.record.clear();
    machine.holdpolls = inputholdpolls;
    check(true);
}

void leave()
{
    sim::reset();
    if (unlink(logpath.c_str()) != 0)
        rmdir(logpath.c_str());
    rmdir(workdir.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantorfuzz-XXXXXX";
    if (!mkdtemp(&pattern[0]))
        fail("no directory for ENGINE.LOG");
    workdir = pattern;
    logpath = workdir + "/ENGINE.LOG";
    atexit(leave);
    learn(false);
    learn(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    prepare(data[0] & 1, data[0] >> 1 & 3);
    long holdpolls = data[0] >> 3 & 3;
    if (data[0] >> 5)
        machine.ticks = ticksperday - (data[0] >> 5);
    for (size_t i = 1; i < size; i++)
        machine.keys.push_back(data[i]);
    inputholdpolls = holdpolls;
    machine.everykeyread = beforeread;
    int status = sim::run();
    if (status != 0 && status != -1)
        fail("exit status", std::to_string(status));
    check(status == -1);
    // What the input allocated is given back within it, so that libFuzzer
    // has no reason to suspect a leak and run the input again.
    sim::reset();
    return 0;
}
