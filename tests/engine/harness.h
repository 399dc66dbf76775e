// What every engine test shares: a fresh simulated PC in a directory of its
// own (ENGINE.LOG is written to the current directory), and screen fixtures.
#ifndef VANTOR_HARNESS_H
#define VANTOR_HARNESS_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "simpc.h"

class enginetest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Start-up only: the engine stops at its first key read.
    void start(bool palmtop = false);
    // Starts the engine and presses the keys; returns what run() returns.
    int press(const std::vector<sim::key> &keys, bool palmtop = false);

    std::string readlog() const;  // the bytes of ENGINE.LOG

    std::filesystem::path dir, home;
};

// An expected screen: the characters and attributes of all 80x25 cells and
// the cursor, read from a fixture file in tests/engine/fixtures.
struct screen {
    unsigned char chars[25][80];
    unsigned char attrs[25][80];
    int curx, cury;
};
screen loadscreen(const std::string &name);

// The menu line as a layout's expected start screen draws it: its line, its
// text from the first column to the last of the menu, and the column of the
// marker cell right after one of its words (SET, RUN, LOG, BELL).
struct menuplace {
    int line, first;
    std::string text;
    int marker(const std::string &word) const;
};
menuplace menuof(bool palmtop);

// Every cell that differs from the expected screen, one line each.
std::string screendiff(const screen &expected);

// The 31-digit text of a value below 10^31 given as a decimal string.
std::string digits31(const std::string &value);

// The engine's state and the whole screen as text, to compare two runs.
std::string snapshot();

// The value of the plain integer's largest count, whatever its width.
long plainmaxvalue();

#endif
