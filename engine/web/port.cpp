// The web page's port: the engine compiled to WebAssembly, its screen the
// shared cell grid shown as text in the page, its keys given by the page's
// script and kept here as a PC's keyboard buffer keeps them, its pause and
// log given by the page's script too (Module.host, see host.js). The wait
// for a key, the browser's turn between two turns and the log's writes
// wait on the page through Asyncify, so the page never blocks: while the
// engine waits, the browser runs. A pause does not wait here: the page
// keeps the turn's steps and plays them out at its pace (host.js).
//
// Beside the other ports it has the cells drawn as text in the page, both
// layouts (the one the page's room asks for), taps on the menu line and a
// key pad, the page's own pause (its length chosen on the page, or none),
// every key that comes while the engine waits and 15 while it turns, and
// the log in the browser's storage. It lacks a file system (the log is
// downloaded from the page), and its F10 ends the engine, not the page,
// which offers to start it again.
#include <emscripten.h>

#include "../cells/cells.h"

// The page's side of each call. Those that wait return a promise and are
// named in the link's ASYNCIFY_IMPORTS.
// Module.answer asks the page once for those that may answer at once with
// a number or later with a promise (only a promise unwinds the engine's
// stack): when the stack is wound back after a wait, the call is made again
// and gives the answer awaited, without asking.
EM_JS(void, pageanswers, (void), {
    Module.answer = function (ask) {
        if (Asyncify.state === Asyncify.State.Rewinding)
            return Asyncify.handleSleep(function () {});
        var now = ask();
        return typeof now === 'number' ? now : Asyncify.handleSleep(function (wake) { now.then(wake); });
    };
});
EM_JS(int, pagepalmtop, (void), { return Module.host.palmtop ? 1 : 0; });
EM_JS(void, pagecell, (int x, int y, int u, int attr), { Module.host.putcell(x, y, u, attr); });
EM_JS(void, pagecursor, (int x, int y), { Module.host.putcursor(x, y); });
EM_JS(void, pagekeyread, (int first, int second), { Module.host.keyread(first, second); });
EM_JS(void, pagebell, (void), { Module.host.bell(); });
EM_JS(void, pagedone, (void), { Module.host.done(); });
EM_JS(void, pagelogclose, (void), { Module.host.logclose(); });
EM_JS(int, pagepause, (void), { return Module.host.pause(); });
EM_JS(void, pagesleep, (int ms), { Module.host.sleep(ms); });
EM_JS(int, pagebetween, (void), { return Module.host.between(); });
EM_JS(int, pagepaced, (void), { return Module.host.paced(); });
EM_JS(int, pagerest, (void), { return Module.answer(() => Module.host.rest()); });
// A log line is handed over as its bytes where they are, for the page to
// copy: it makes one text of many lines, not a text of each.
EM_JS(int, pagelogwrite, (const char *text), {
    return Module.answer(() => Module.host.logwrite(HEAPU8, text));
});
EM_ASYNC_JS(void, pagewaitkey, (void), { await Module.host.waitkey(); });
EM_ASYNC_JS(int, pagelogopen, (void), { return await Module.host.logopen(); });

// The second code of a key whose first code has been read; the keys not
// yet read wait in the cells' keyboard buffer.
static int second = -1;
static int waiting;  // the engine waits for a key, none at hand

// How a key comes to presskey: pressed by the user now; typed by the page
// as an operator, which paces its keys and never has one dropped; or
// pressed by the user while the page typed, kept until now, and so taken
// as a key that came while the engine was busy.
enum { pressednow, typedbypage, pressedwhilebusy };

// What the page's script asks of the engine: a key given, which gives 1
// when the key is taken and 0 when it is dropped; the menu command at a
// cell of the screen (a tap); and the code page 437 code of a typed
// character.
extern "C" EMSCRIPTEN_KEEPALIVE int presskey(int first, int next, int how)
{
    return keepkey(first, next, how == pressedwhilebusy || (how == pressednow && !waiting));
}

extern "C" EMSCRIPTEN_KEEPALIVE int tapkey(int column, int line)
{
    return menukey(column, line);
}

extern "C" EMSCRIPTEN_KEEPALIVE int typedkey(int u)
{
    return cp437of((unsigned int)u);
}

// Sends the cells that changed since they were last sent, then the cursor:
// where the browser can show them, before a wait and where the page takes
// its turn between two turns.
static void showcells(void)
{
    for (int y = 0; y < gridlines; y++) {
        if (!grid.linechanged[y])
            continue;
        for (int x = 0; x < gridcolumns; x++)
            if (grid.changed[y][x])
                pagecell(x, y, (int)unicodeof(grid.chars[y][x]), grid.attrs[y][x]);
    }
    pagecursor(grid.curx, grid.cury);
    cellsshown();
}

// Interrupt 10h goes to the cells. The palmtop identification answers as the
// HP 95LX when the page chose the palmtop layout at start (too narrow for 80
// legible columns); otherwise the reply is left as it was.
int videocall(int interrupt, union vregs *request, union vregs *reply)
{
    if (interrupt == 0x10) {
        cellvideo(request, reply);
    } else if (interrupt == 0x15 && pagepalmtop()) {
        answerhp95(request, reply);
    }
    return 0;
}

// The page before the engine: a blank screen in light grey on black.
void consoleopen(void)
{
    pageanswers();
    cellsopen(0x07);
}

// The quit screen is shown; the page then offers to start the engine again.
void consoleclose(void)
{
    showcells();
    pagedone();
}

// The page hears of each key as its first code is read, the screen then
// showing all that the key before it did.
int readkey(void)
{
    showcells();
    int c = second;
    if (c >= 0) {
        second = -1;
        return c;
    }
    while (!keysheld()) {
        waiting = 1;
        pagewaitkey();
        waiting = 0;
    }
    c = takekey(&second);
    pagekeyread(c, second);
    return c;
}

// Between two turns of a continuous run, with no key waiting, the page may
// take its turn.
int keywaiting(void)
{
    if (second >= 0 || keysheld() > 0)
        return 1;
    if (pagebetween()) {
        showcells();
        pagerest();
    }
    return second >= 0 || keysheld() > 0;
}

// Where the engine pauses, the screen shows each step of a turn as it is
// made, the bell's and each pause's; at no pause, only where the page
// takes its turn.
void ringbell(void)
{
    if (pagepaced())
        showcells();
    pagebell();
}

// The pause is the page's to choose (its pace, 100 ms as built, as the
// Win32 console's): a number of ms, or below 0 for none at all. The page
// makes the pause as it shows the turn's steps, after the engine has gone
// on; the engine waits for the page where it next reads a key or ends a
// turn of a continuous run. Even at no pause the page has the engine wait
// now and then, so the browser takes keys and draws while the engine runs
// on.
void waitticks(void)
{
    int paced = pagepaced();
    if (paced)
        showcells();
    int ms = pagepause();
    if (ms >= 0) {
        if (!paced)
            showcells();
        pagesleep(ms);
    }
}

void showpicture(int)
{
    cellpicture();
}

// ENGINE.LOG in the browser's storage, held by one engine at a time across
// the page's tabs. Each line is stored, its transaction complete, before
// logwrite returns.
struct logstream {
    int open;
};

static struct logstream thelog;

struct logstream *logopen(void)
{
    thelog.open = pagelogopen();
    return thelog.open ? &thelog : 0;
}

int logwrite(struct logstream *stream, const char *text)
{
    return stream->open && pagelogwrite(text);
}

// Closing the log lets another tab's engine open it.
void logclose(struct logstream *stream)
{
    stream->open = 0;
    pagelogclose();
}
