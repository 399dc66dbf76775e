// The keyboard buffer of a port without a BIOS of its own: the keys given
// and not yet read, the oldest first. Keys that come while the engine waits
// for one are all kept, however many come together (a paste, a burst of
// keys), as a PC's keyboard buffer never fills while its program reads it;
// keys that come while the engine is busy (a turn) find room only while
// fewer than 15 wait, as in a PC's keyboard buffer, and are dropped
// otherwise, so a held F5 queues at most 15 turns.
#include "cells.h"

enum { busyroom = 15, keybuffer = 4096 };

// Each key its first code and, after a first code 0, its second.
static byte keys[keybuffer][2];
static int oldest, held;

int keepkey(int first, int second, int busy)
{
    if (held == keybuffer || (busy && held >= busyroom))
        return 0;
    int at = (oldest + held++) % keybuffer;
    keys[at][0] = (byte)first;
    keys[at][1] = (byte)second;
    return 1;
}

int keysheld(void)
{
    return held;
}

int keyroom(void)
{
    return held < keybuffer;
}

int takekey(int *second)
{
    int first = keys[oldest][0];
    *second = first == 0 ? keys[oldest][1] : -1;
    oldest = (oldest + 1) % keybuffer;
    held--;
    return first;
}
