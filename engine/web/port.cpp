// The web page's port: the engine compiled to WebAssembly, its screen the
// shared cell grid shown as text in the page, its keys, pause and log given
// by the page's script (Module.host, see host.js). The key read, the pause
// and the log's writes wait on the page through Asyncify, so the page never
// blocks: while the engine waits, the browser runs.
#include <emscripten.h>

#include "../cells/cells.h"

// The page's side of each call. Those that may wait are named in the
// link's ASYNCIFY_IMPORTS: the page answers them at once with a number or
// later with a promise, and only a promise unwinds the engine's stack.
// Module.answer asks the page once: when the stack is wound back after a
// wait, the call is made again and gives the answer awaited, without asking.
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
EM_JS(int, pagebetween, (void), { return Module.host.between(); });
EM_JS(void, pagebell, (void), { Module.host.bell(); });
EM_JS(void, pagedone, (void), { Module.host.done(); });
EM_JS(void, pagelogclose, (void), { Module.host.logclose(); });
EM_JS(int, pagepause, (void), { return Module.host.pause(); });
EM_JS(int, pagekeywaiting, (void), { return Module.answer(() => Module.host.keywaiting()); });
EM_JS(int, pagereadkey, (void), { return Module.answer(() => Module.host.readkey()); });
// A log line is digits, read as such, without a text decoder's cost a line.
EM_JS(int, pagelogwrite, (const char *text), {
    var digits = String.fromCharCode.apply(null, HEAPU8.subarray(text, HEAPU8.indexOf(0, text)));
    return Module.answer(() => Module.host.logwrite(digits));
});
EM_ASYNC_JS(void, pagesleep, (int ms), { await Module.host.sleep(ms); });
EM_ASYNC_JS(int, pagelogopen, (void), { return await Module.host.logopen(); });

// What the page's script asks of the engine: the menu command at a cell of
// the screen (a tap), and the code page 437 code of a typed character.
extern "C" EMSCRIPTEN_KEEPALIVE int tapkey(int column, int line)
{
    return menukey(column, line);
}

extern "C" EMSCRIPTEN_KEEPALIVE int typedkey(int u)
{
    return cp437of((unsigned int)u);
}

// Sends the cells that changed since they were last sent, then the cursor:
// before the engine waits, and where the page takes its turn between two
// turns. While the engine runs on without a wait, nothing of it could show
// in the page, and nothing is sent.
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

int readkey(void)
{
    showcells();
    return pagereadkey();
}

// Between two turns of a continuous run, the page may take its turn.
int keywaiting(void)
{
    if (pagebetween())
        showcells();
    return pagekeywaiting();
}

void ringbell(void)
{
    pagebell();
}

// The pause is the page's to choose (its pace, 100 ms as built, as the
// Win32 console's): a number of ms to wait, or below 0 for none at all.
// Even at no pause the page has the engine wait now and then, between two
// turns, so the browser takes keys and draws while the engine runs on.
void waitticks(void)
{
    int ms = pagepause();
    if (ms >= 0) {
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
