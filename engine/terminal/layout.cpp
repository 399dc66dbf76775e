// The layout a terminal's size allows. The PC layout also fits 80x24, the
// usual size of a terminal, without its last line, which holds nothing but
// the frame's bottom edge.
#include "tables.h"

int layoutof(int cols, int lines)
{
    if (cols < 40 || lines < 16)
        return 0;
    return cols < 80 || lines < 24 ? 1 : 2;
}
