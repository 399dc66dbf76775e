// The menu line as something to point at: the cells of each command's text,
// and of its marker, give that command's key.
#include "cells.h"
#include "../core.h"

struct menuitem {
    byte first, last;  // columns, the marker cell included
    short key;
};

// The PC layout's first, then the palmtop's, as the menu texts are drawn.
static const menuitem menuitems[2][8] = {
    {{2, 9, keyf1}, {13, 20, keyf2}, {24, 28, keyf3}, {31, 37, keyf4},
     {41, 47, keyf5}, {50, 56, keyf7}, {59, 66, keyf8}, {70, 77, keyf10}},
    {{0, 2, keyf1}, {4, 6, keyf2}, {8, 9, keyf3}, {12, 15, keyf4},
     {17, 20, keyf5}, {24, 27, keyf7}, {29, 33, keyf8}, {36, 39, keyf10}},
};

int menukey(int column, int line)
{
    if (line != menuline())
        return 0;
    for (const menuitem &item : menuitems[palmtoplayout()])
        if (column >= item.first && column <= item.last)
            return item.key;
    return 0;
}
