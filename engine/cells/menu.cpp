// The menu line as something to point at: the cells of each command's text,
// and of its marker, give that command's key.
#include "cells.h"
#include "../engine.h"

struct menuitem {
    byte first, last;  // columns, the marker cell included
    short key;
};

// Indexed by hp95, as the menu texts are drawn.
static const menuitem menuitems[2][8] = {
    {{2, 9, 187}, {13, 20, 188}, {24, 28, 189}, {31, 37, 190},
     {41, 47, 191}, {50, 56, 193}, {59, 66, 194}, {70, 77, 196}},
    {{0, 2, 187}, {4, 6, 188}, {8, 9, 189}, {12, 15, 190},
     {17, 20, 191}, {24, 27, 193}, {29, 33, 194}, {36, 39, 196}},
};
static const byte menuline[2] = {23, 15};

int menukey(int column, int line)
{
    int layout = hp95 ? 1 : 0;
    if (line != menuline[layout])
        return 0;
    for (const menuitem &item : menuitems[layout])
        if (column >= item.first && column <= item.last)
            return item.key;
    return 0;
}
