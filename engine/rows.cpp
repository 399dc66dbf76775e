// The digit rows and their decimal arithmetic. Every operation works in
// place on the digit characters, from the units place leftwards; a carry
// out of place 1 is dropped, so the rows hold their values modulo 10^31 and
// a negative number lives in a row as its ten's complement.
#include "engine.h"

char rows[8][32];
const char labels[9] = "7654321T";

// A typed digit goes to the operator cursor, the row is redrawn and the
// cursor steps right. Outside SET mode the key is ignored without a sound.
void enterdigit(int c)
{
    if (!setmode)
        return;
    rows[currow][curplace - 1] = (char)c;
    drawrow(currow);
    cursorright();
}

// Draws nothing: the caller redraws what it needs.
void clearrow(int k)
{
    int i;
    if (!setmode) {
        beep();
        return;
    }
    for (i = 0; i < 31; i++)
        rows[k][i] = '0';
    rows[k][31] = 0;
}

void clearall(void)
{
    int k;
    if (!setmode) {
        beep();
        return;
    }
    for (k = 0; k < 8; k++)
        clearrow(k);
    turns = 0;
    currow = 7;
    curplace = 31;
}

// Row k becomes its ten's complement: the nines' complement of every digit,
// plus one at the units place. The carry out of place 1, which only a zero
// row gives, is dropped without the bell.
void negaterow(int k)
{
    char *row = rows[k];
    int carry = 1;
    int i;
    if (!setmode) {
        beep();
        return;
    }
    for (i = 30; i >= 0; i--) {
        int d = 9 - (row[i] - '0') + carry;
        carry = d > 9;
        row[i] = (char)('0' + (carry ? d - 10 : d));
    }
    drawrow(k);
}

// Row k becomes row k + row k - 1. A carry out of place 1 rings the bell
// when the bell is on: the unsigned sum reached 10^31. Draws nothing.
void addrow(int k)
{
    const char *from = rows[k - 1];
    char *to = rows[k];
    int carry = 0;
    int i;
    for (i = 30; i >= 0; i--) {
        int t = (to[i] - '0') + (from[i] - '0') + carry;
        carry = t > 9;
        to[i] = (char)('0' + (carry ? t - 10 : t));
    }
    if (carry && bellon)
        beep();
}
