// The simulated PC: every function of the platform interface.
#include "simpc.h"

#include <cstring>

namespace sim {

// The simulated PC keeps its state in this one object: tests set it up, the engine runs against
// it, and the platform functions below read and change it. Key reads, polls, bells, ticks and
// video requests are appended to the record in the order they happen, and the counting helpers
// work only from that record, while the screen helpers read the shared grid. A test calls reset
// first, then palmtop if wanted, then types keys and runs, because reset undoes the other two.
pc machine;

void reset()
{
    // A log left open by the previous run must be closed before logfile is set to null below, or
    // its handle would be lost.
    if (logfile)
        logclose(logfile);
    machine.keys.clear();
    machine.record.clear();
    machine.keyreads = 0;
    machine.atkeyread.clear();
    machine.everykeyread = nullptr;
    machine.readlimit = 10000000;
    cellsopen(0x4F);
    std::memset(grid.chars, '.', sizeof grid.chars);
    grid.curx = 10;
    grid.cury = 5;
    grid.attrs[5][10] = 0x2A;
    for (int &b : machine.idreply)
        b = -1;
    machine.columns = gridcolumns;
    machine.lines = gridlines;
    machine.holdpolls = 0;
    machine.bells = 0;
    machine.ticks = 1000;
    machine.readspertick = 1;
    machine.readsleft = 1;
    machine.picturesegment = 0;

    // The engine keeps its state in globals, so without this a second run in the same process
    // would start from the rows and modes of the first.
    std::memset(rows, 0, sizeof rows);
    setmode = bellon = logon = hp95 = xorigin = yorigin = 0;
    currow = curplace = turns = 0;
    logfile = nullptr;
    namelog("ENGINE.LOG");
    std::memset(&inregs, 0, sizeof inregs);
    std::memset(&outregs, 0, sizeof outregs);
}

void palmtop()
{
    const int answer[4] = {0x48, 0x50, 0x01, 0x01};
    std::memcpy(machine.idreply, answer, sizeof answer);
    machine.columns = 40;
    machine.lines = 16;
}

void type(key k, int times)
{
    for (int i = 0; i < times; i++)
        type({k});
}

void type(const std::vector<key> &presses)
{
    for (const key &k : presses) {
        machine.keys.push_back(k.first);
        // A second code of -1 means there is none. F5 queues 0 and then 63, so it takes two key
        // reads.
        if (k.second >= 0)
            machine.keys.push_back(k.second);
    }
}

void type(const std::string &text)
{
    for (unsigned char c : text)
        machine.keys.push_back(c);
}

int run()
{
    try {
        // Running out of keys unwinds out of the engine, leaving its globals, the grid and the
        // record as they stood for the test to inspect. outofticks is not caught here and reaches
        // the caller.
        return engine();
    } catch (const outofkeys &) {
        return -1;
    }
}

long count(kind what, std::size_t from)
{
    long n = 0;
    for (std::size_t i = from; i < machine.record.size(); i++)
        n += machine.record[i].what == what;
    return n;
}

long videorequests(std::size_t from)
{
    return count(kind::video, from);
}

std::size_t afterkeyreads(int n)
{
    // Counts codes, not key presses. With fewer than n reads the result is the size of the record.
    std::size_t i = 0;
    for (; i < machine.record.size() && n > 0; i++)
        n -= machine.record[i].what == kind::keyread;
    return i;
}

long pauses(std::size_t from)
{
    long n = 0;
    for (std::size_t i = from; i < machine.record.size(); i++) {
        kind what = machine.record[i].what;
        // Only the first read of a run counts, so read, read, bell, read gives 2. Two tick pauses
        // with no other event between them count as one.
        bool tickrun = what == kind::tickread
            && (i == from || machine.record[i - 1].what != kind::tickread);
        n += what == kind::pause || tickrun;
    }
    return n;
}

std::string text(int column, int line, int length)
{
    std::string s;
    for (int i = 0; i < length; i++)
        s += (char)grid.chars[line][column + i];
    return s;
}

std::string rowdigits(int row)
{
    // Follows the engine's own origin: with xorigin 18 the digits fill columns 21 to 51.
    return text(xorigin + 3, yorigin + row, 31);
}

int attr(int column, int line)
{
    return grid.attrs[line][column];
}

static void note(kind what, long value = 0)
{
    event e{};
    e.what = what;
    e.value = value;
    machine.record.push_back(e);
}

// Teletype on a BIOS screen smaller than the grid: the character as 0Ah
// writes it, then the cursor one column on, to the next line past the last
// column, and past the last line the screen scrolls up a line.
static void smalltty(const union vregs *request, union vregs *reply)
{
    union vregs one = *request;
    one.h.ah = 0x0A;
    one.x.cx = 1;
    cellvideo(&one, reply);
    if (++grid.curx < machine.columns)
        return;
    grid.curx = 0;
    if (++grid.cury < machine.lines)
        return;
    grid.cury = machine.lines - 1;
    // Going from the top down, each line is copied up before it is overwritten. The last line is
    // blanked but keeps its attributes.
    for (int y = 0; y < machine.lines; y++)
        for (int x = 0; x < machine.columns; x++) {
            bool last = y == machine.lines - 1;
            grid.chars[y][x] = last ? ' ' : grid.chars[y + 1][x];
            grid.attrs[y][x] = last ? grid.attrs[y][x] : grid.attrs[y + 1][x];
        }
}

}  // namespace sim

using namespace sim;

int videocall(int interrupt, union vregs *request, union vregs *reply)
{
    event e{};
    e.what = kind::video;
    e.interrupt = interrupt;
    e.ah = request->h.ah;
    e.al = request->h.al;
    e.bh = request->h.bh;
    e.bl = request->h.bl;
    e.ch = request->h.ch;
    e.cl = request->h.cl;
    e.dh = request->h.dh;
    e.dl = request->h.dl;
    e.cx = request->x.cx;
    machine.record.push_back(e);
#if PORT_INT16
    // A software-interrupt call stores every register as the interrupt left
    // it; these services leave the ones they do not answer in alone.
    vregs in = *request;
    *reply = in;
#else
    // Working from a copy keeps the inputs intact even if request and reply are the same object.
    vregs in = *request;
#endif
    if (interrupt == 0x10 && in.h.ah == 0x0E && machine.columns < gridcolumns) {
        smalltty(&in, reply);
    } else if (interrupt == 0x10) {
        cellvideo(&in, reply);
    } else if (interrupt == 0x15) {
        if (machine.idreply[0] >= 0) {
            reply->h.bh = (byte)machine.idreply[0];
            reply->h.bl = (byte)machine.idreply[1];
            reply->h.ch = (byte)machine.idreply[2];
            reply->h.cl = (byte)machine.idreply[3];
        } else if (PORT_INT16) {
            reply->h.ah = 0x86;  // function not supported
        }
    }
    return 0;
}

void consoleopen(void)
{
}

void consoleclose(void)
{
}

int readkey(void)
{
    // Hooks run before the empty check, so one may still queue the key this read returns.
    auto hook = machine.atkeyread.find(machine.keyreads++);
    if (hook != machine.atkeyread.end())
        hook->second();
    if (machine.everykeyread)
        machine.everykeyread();
    if (machine.keys.empty()) {
        note(kind::keyread, -1);
        throw outofkeys();
    }
    int c = machine.keys.front();
    machine.keys.pop_front();
    note(kind::keyread, c);
    return c;
}

int keywaiting(void)
{
    note(kind::keypoll);
    if (machine.holdpolls > 0) {
        machine.holdpolls--;
        return 0;
    }
    // Throwing instead of answering 0 ends a loop that would otherwise poll forever.
    if (machine.keys.empty())
        throw outofkeys();
    return 1;
}

void ringbell(void)
{
    machine.bells++;
    note(kind::bell);
}

int32 readticks(void)
{
    if (--machine.readlimit < 0)
        throw outofticks();
    // The count is returned before it moves on. With readspertick 2 and readsleft 1, reads from
    // 100 give 100, 101, 101, 102.
    int32 now = machine.ticks;
    note(kind::tickread, now);
    if (--machine.readsleft == 0) {
        machine.readsleft = machine.readspertick;
        machine.ticks = (machine.ticks + 1) % ticksperday;
    }
    return now;
}

#if !SIM_TICKS
void waitticks(void)
{
    note(kind::pause);
}
#endif

void showpicture(int mode)
{
    note(kind::picture, mode);
    machine.picturesegment = mode == 7 ? 0xB000 : 0xB800;
    cellpicture();
}
