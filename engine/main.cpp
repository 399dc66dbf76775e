#include "engine.h"

int main()
{
    consoleopen();
    int status = engine();
    consoleclose();
    return status;
}
