// The simulated PC: a port of the engine for tests. It carries out the video
// requests on an 80x25 grid of character and attribute cells with BIOS
// semantics (teletype on the palmtop's 40x16 BIOS screen in its top left,
// once the machine is made a palmtop), answers the palmtop identification
// as a test chooses, feeds
// keys from a script, counts bells, runs a tick clock that the test sets,
// and records every request and every call the engine makes of it.
//
// Built twice with the core: with the DOS widths (PORT_INT16, SIM_TICKS: the
// tick pause over readticks) and with the Win32 widths (PORT_ARROW224).
#ifndef VANTOR_SIMPC_H
#define VANTOR_SIMPC_H

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine.h"
#include "cells/cells.h"

namespace sim {

// The BIOS tick count restarts from 0 here, at midnight.
const int32 ticksperday = 0x1800B0;

enum class kind { video, bell, pause, tickread, keyread, keypoll, picture };

// One call from the engine. For a video request the input registers are
// kept as they were handed over.
struct event {
    kind what;
    int interrupt;
    int ah, al, bh, bl, ch, cl, dh, dl;
    unsigned cx;
    long value;  // keyread: the code, -1 when the script ran out; tickread: the count; picture: the mode
};

// A key press as the key service delivers it: one code, or two.
struct key {
    int first;
    int second = -1;
};

const key F1{0, 59}, F2{0, 60}, F3{0, 61}, F4{0, 62}, F5{0, 63}, F6{0, 64},
    F7{0, 65}, F8{0, 66}, F9{0, 67}, F10{0, 68}, shiftF5{0, 88},
    up{0, 72}, left{0, 75}, right{0, 77}, down{0, 80},
    esc{27}, enter{13};

// A character key.
inline key chr(int c)
{
    return key{c & 0xFF};
}

// The screen is the shared cell screen, grid: its chars, attrs, cursor
// (curx, cury), the video mode it answers and its count of writes from
// outside the screen (offscreen).
struct pc {
    int idreply[4];       // BH, BL, CH, CL for interrupt 15h; -1: not answered
    int columns, lines;   // the BIOS screen that teletype moves over
    std::deque<int> keys; // codes still to come
    long holdpolls;       // the key-waiting test answers "none" this many times
    int bells;
    int32 ticks;          // the BIOS tick count
    int readspertick;     // the count moves on after this many reads
    int readsleft;
    unsigned picturesegment;  // where the picture copy went, 0 if none
    std::vector<event> record;
    long keyreads;
    std::map<long, std::function<void()>> atkeyread;  // run before read n (from 0)
    void (*everykeyread)();  // run before every read, after its atkeyread
    long readlimit;       // tick reads allowed, so a pause that never ends fails
};

extern pc machine;

// Thrown when the engine asks for a key and the script has none left.
struct outofkeys {};
// Thrown when a pause reads the tick count more often than allowed.
struct outofticks {};

// A fresh machine (screen of '.' in attribute 4Fh, cursor at (10, 5) on a
// cell of attribute 2Ah, video mode 3, no palmtop answer) and the engine's
// state all zero, as at program start.
void reset();
void palmtop();  // answer the identification as the HP 95LX does, 40x16 screen

void type(const std::vector<key> &presses);
void type(key k, int times);
void type(const std::string &text);  // character keys

// Runs the engine until F10 (its exit status) or until the keys run out (-1).
int run();

// Requests and calls recorded from index `from` on.
long count(kind what, std::size_t from = 0);
long videorequests(std::size_t from = 0);
// The index just past the n-th key read.
std::size_t afterkeyreads(int n);
// Pauses: tick-clock pauses are the runs of consecutive tick reads.
long pauses(std::size_t from = 0);

// Reading the grid.
std::string text(int column, int line, int length);
std::string rowdigits(int row);  // the 31 digits drawn for a row
int attr(int column, int line);

}  // namespace sim

#endif
