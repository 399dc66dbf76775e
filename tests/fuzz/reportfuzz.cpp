// Fuzz target: the core's reading of a calculator's report, any bytes. A
// report taken starts the engine on the simulated PC in RUN mode at turn 0
// with every row 31 digits, and each row the input gives a d<n>: or T: line
// for; one refused is told in one line that names its line or says that
// there is no report, within the message's room. Either way the next
// report is read afresh: a plain " T: 7" after it is taken and keyed in
// alone.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "quarantine.h"
#include "simpc.h"

using namespace sim;

static void fail(const char *what, const std::string &detail = "")
{
    fprintf(stderr, "report: %s %s\n", what, detail.c_str());
    abort();
}

static bool digitsonly(const char *row)
{
    for (int i = 0; i < 31; i++)
        if (row[i] < '0' || row[i] > '9')
            return false;
    return row[31] == 0;
}

// Starts the engine on what was taken: RUN mode at turn 0, the rows whole.
static void started()
{
    sim::reset();
    if (run() != -1)
        fail("the engine did not wait for a key");
    if (setmode != 0 || turns != 0 || currow != 7 || curplace != 31)
        fail("not in RUN mode at turn 0 with the cursor on T");
    for (int k = 0; k < 8; k++)
        if (!digitsonly(rows[k]))
            fail("a row is not 31 digits", std::string(rows[k], 32));
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    for (size_t i = 0; i < size; i++)
        reportchar(data[i]);
    const char *why = reportend();
    if (why) {
        std::string told(why);
        if (told.empty() || told.size() >= 80 || told.find('\n') != std::string::npos)
            fail("a refusal not in one line:", told);
        if (told.compare(0, 5, "line ") != 0 && told != "the report has no T: line"
            && told != "no report of the calculator in it (its d<n>: and T: lines)")
            fail("a refusal that names no line:", told);
    } else {
        started();
    }
    if (reportend() == nullptr) {
        // nothing read since: an empty report must be refused
        fail("an empty report taken after the last");
    }
    for (const char *c = " T: 7\n"; *c; c++)
        reportchar(*c);
    if (reportend())
        fail("a plain report refused after the last");
    started();
    for (int k = 0; k < 7; k++)
        if (strcmp(rows[k], "0000000000000000000000000000000") != 0)
            fail("a row of the last report kept", rows[k]);
    if (strcmp(rows[7], "0000000000000000000000000000007") != 0)
        fail("T is not 7", rows[7]);
    return 0;
}
