// The pause of a port that has the BIOS tick count: a busy wait until the
// count has moved past start + 2, two to three tick periods. The count
// restarts from 0 at midnight; then the pause ends once it has passed 2.
#include "engine.h"

void waitticks(void)
{
    int32 start = readticks();
    int32 target = start + 2;
    for (;;) {
        int32 now = readticks();
        if (now < start)
            target = 2;
        if (now > target)
            return;
    }
}
