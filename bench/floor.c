/* The least a turn of the engine can cost: per key read from the terminal,
 * seven pauses of 100 ms and eight short writes (one before each pause and
 * one after the last), as a turn shows each step before it pauses. The
 * benchmark runs it beside the engine and divides the engine's CPU per turn
 * by this program's. It ends when the terminal goes away. */
#include <termios.h>
#include <time.h>
#include <unistd.h>

int main(void)
{
    static const char text[] = "\033[15;22H0000000000000000000000000003";
    struct termios raw;
    if (tcgetattr(0, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(0, TCSANOW, &raw);
    }
    const struct timespec pause = {0, 100000000L};
    char key[64];
    while (read(0, key, sizeof key) > 0)
        for (int step = 0; step < 8; step++) {
            if (write(1, text, sizeof text - 1) < 0)
                return 1;
            if (step < 7)
                nanosleep(&pause, 0);
        }
    return 0;
}
