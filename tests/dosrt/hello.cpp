/*
 * Prints one formatted line and ends with exit status 3.
 */
#include <stdio.h>

int main()
{
    printf("hello from %s, %d\n", "DOS", 16);
    return 3;
}
