// The simulated PC: every function of the platform interface.
#include "simpc.h"

#include <cstring>

namespace sim {

pc machine;

void reset()
{
    if (logfile)
        logclose(logfile);
    machine.keys.clear();
    machine.record.clear();
    machine.keyreads = 0;
    machine.atkeyread.clear();
    machine.readlimit = 10000000;
    std::memset(machine.chars, '.', sizeof machine.chars);
    std::memset(machine.attrs, 0x4F, sizeof machine.attrs);
    machine.curx = 10;
    machine.cury = 5;
    machine.attrs[5][10] = 0x2A;
    machine.mode = 3;
    for (int &b : machine.idreply)
        b = -1;
    machine.holdpolls = 0;
    machine.bells = 0;
    machine.ticks = 1000;
    machine.readspertick = 1;
    machine.readsleft = 1;
    machine.picturesegment = 0;
    machine.offscreen = 0;

    std::memset(rows, 0, sizeof rows);
    setmode = bellon = logon = hp95 = xorigin = yorigin = 0;
    currow = curplace = turns = 0;
    logfile = nullptr;
    std::memset(&inregs, 0, sizeof inregs);
    std::memset(&outregs, 0, sizeof outregs);
}

void palmtop()
{
    const int answer[4] = {0x48, 0x50, 0x01, 0x01};
    std::memcpy(machine.idreply, answer, sizeof answer);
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
        s += (char)machine.chars[line][column + i];
    return s;
}

std::string rowdigits(int row)
{
    return text(xorigin + 3, yorigin + row, 31);
}

int attr(int column, int line)
{
    return machine.attrs[line][column];
}

static void note(kind what, long value = 0)
{
    event e{};
    e.what = what;
    e.value = value;
    machine.record.push_back(e);
}

static bool oncell()
{
    bool on = machine.curx >= 0 && machine.curx < 80 && machine.cury >= 0 && machine.cury < 25;
    machine.offscreen += !on;
    return on;
}

static void scrollup()
{
    std::memmove(machine.chars[0], machine.chars[1], 24 * 80);
    std::memmove(machine.attrs[0], machine.attrs[1], 24 * 80);
    std::memset(machine.chars[24], ' ', 80);
}

static void video(const vregs &in, vregs &out)
{
    switch (in.h.ah) {
    case 0x02:
        machine.curx = in.h.dl;
        machine.cury = in.h.dh;
        break;
    case 0x06:  // AL = 0 clears the window; the BIOS clips it to the screen
        if (in.h.al == 0) {
            for (int y = in.h.ch; y <= in.h.dh && y < 25; y++)
                for (int x = in.h.cl; x <= in.h.dl && x < 80; x++) {
                    machine.chars[y][x] = ' ';
                    machine.attrs[y][x] = in.h.bh;
                }
        }
        break;
    case 0x08:
        if (oncell()) {
            out.h.ah = machine.attrs[machine.cury][machine.curx];
            out.h.al = machine.chars[machine.cury][machine.curx];
        }
        break;
    case 0x0A:  // on across line ends, to the end of the screen at most
        if (oncell()) {
            long at = machine.cury * 80L + machine.curx;
            for (unsigned long n = 0; n < in.x.cx && at < 2000; n++, at++)
                machine.chars[at / 80][at % 80] = in.h.al;
        }
        break;
    case 0x0E:
        if (oncell()) {
            machine.chars[machine.cury][machine.curx] = in.h.al;
            if (++machine.curx == 80) {
                machine.curx = 0;
                if (++machine.cury == 25) {
                    scrollup();
                    machine.cury = 24;
                }
            }
        }
        break;
    case 0x0F:
        out.h.al = (byte)machine.mode;
        out.h.ah = 80;
        out.h.bh = 0;
        break;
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
    vregs in = *request;
#endif
    if (interrupt == 0x10) {
        video(in, *reply);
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
    auto hook = machine.atkeyread.find(machine.keyreads++);
    if (hook != machine.atkeyread.end())
        hook->second();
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
    for (int i = 0; i < 2000; i++) {
        machine.chars[i / 80][i % 80] = (std::uint8_t)(picture[i] & 0xFF);
        machine.attrs[i / 80][i % 80] = (std::uint8_t)(picture[i] >> 8 & 0xFF);
    }
}
