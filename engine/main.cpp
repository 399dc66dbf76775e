/*
 * Opens the console before the engine draws, closes it after quitting, and returns the engine's
 * status.
 */
#include "engine.h"

int main(void)
{
    int status;
    consoleopen();
    status = engine();
    consoleclose();
    return status;
}
