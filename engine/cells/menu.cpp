// The menu line as something to point at: the cells of each command's text,
// and of its marker, give that command's key, as the core lays them out.
#include "cells.h"
#include "../core.h"

int menukey(int column, int line)
{
    int first, last, key, i;
    if (line != menuline())
        return 0;
    for (i = 0; (key = menuspan(i, &first, &last)) != 0; i++)
        if (column >= first && column <= last)
            return key;
    return 0;
}
