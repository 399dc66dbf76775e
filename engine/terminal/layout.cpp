// The layout a terminal's size allows.
#include "tables.h"

int layoutof(int cols, int lines)
{
    if (cols < 40 || lines < 16)
        return 0;
    return cols < 80 || lines < 25 ? 1 : 2;
}
