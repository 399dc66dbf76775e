// The terminal as the engine's console: curses set up and ended, keys read
// and tested, the bell and the pause; and every way out of the program that
// is not the quit key (a signal, end of input, a hung-up terminal) leaves the
// terminal as it was and the log closed.
//
// Beside the other ports it has the cells sent with the terminal's own
// capabilities (screen.cpp), both layouts, chosen by the terminal's size,
// clicks on the menu line, 15 keys held while the engine is busy, a resize
// repainting the screen, a pause of 100 ms asleep and the log through the C
// library. It lacks the picture's 16 colours on a terminal of 8 (bright is
// bold there).
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include "terminal.h"

// Signals only note themselves and wake the program through a pipe; it acts
// on them where it waits (key read, key test, pause), which it does at least
// every 100 ms, outside any curses call. Ctrl+Z (SIGTSTP) suspends the
// program there with the terminal given back, and it comes back repainted.
static volatile sig_atomic_t quitsignal, suspendsignal;
static int wake[2] = {-1, -1};
static const int caughtsignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP};
static struct sigaction caught;

// The second code of a key whose first code has been read. The keys not
// yet read wait in the cells' keyboard buffer, and what it has no room for
// waits in the terminal.
static int second = -1;

// The engine has turned since it last read a key: what the terminal holds
// came while it was busy.
static int busy;

// The terminal has changed size since the screen was last fitted to it; and
// the other layout is due, which the core draws once the engine waits for a
// key, not in the middle of a turn.
static int resized, relayoutdue;

static void onsignal(int sig)
{
    int saved = errno;
    if (sig == SIGTSTP)
        suspendsignal = 1;
    else
        quitsignal = sig;
    ssize_t n = write(wake[1], "", 1);
    (void)n;
    errno = saved;
}

// A signal ignored when the program started (nohup) stays ignored. Caught
// before curses starts, SIGTSTP is left to the program by curses.
static void catchsignals(void)
{
    if (pipe(wake) == 0)
        for (int fd : wake) {
            fcntl(fd, F_SETFL, O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    caught.sa_handler = onsignal;
    sigemptyset(&caught.sa_mask);
    caught.sa_flags = SA_RESTART;
    for (int sig : caughtsignals) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            sigaction(sig, &caught, nullptr);
    }
}

// The terminal as it was before the program: its screen and cursor where it
// keeps a screen for programs, else cleared with the cursor home.
static void handback(void)
{
    screenclose();
    endwin();
    quithome();
}

// Ends the program other than by the quit key: the log closed (each line is
// already in the file), the terminal restored, and then the signal's own
// ending, or status 1 with a word on standard error at end of input.
static void leave(int sig)
{
    closelog();
    handback();
    if (sig) {
        signal(sig, SIG_DFL);
        raise(sig);
        _exit(128 + sig);
    }
    fputs("vantor: end of input\n", stderr);
    exit(1);
}

// Stops the program as Ctrl+Z asked, the terminal given back meanwhile;
// once continued, curses takes the terminal again and the screen is fitted
// to it anew, as after a resize: sent whole, in the layout its size allows.
static void suspend(void)
{
    suspendsignal = 0;
    handback();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &caught, nullptr);
    doupdate();
    resized = 1;
}

static void actonsignals(void)
{
    if (quitsignal)
        leave(quitsignal);
    if (suspendsignal)
        suspend();
}

// Waits up to ms milliseconds (-1: no limit) for a signal or for the
// terminal to have something to read. Returns 1 when the terminal has.
static int waitfor(int ms)
{
    struct pollfd fds[2] = {{wake[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    int ready = poll(fds, 2, ms);
    char drain[16];
    if (ready > 0 && fds[0].revents)
        while (read(wake[0], drain, sizeof drain) > 0) {
        }
    actonsignals();
    return ready > 0 && fds[1].revents != 0;
}

// An escape that curses matched to no key, followed within the escape delay
// by characters, began the sequence of a key that the terminal's entry does
// not list (or of an Alt combination, or a report nobody asked for): the run
// of characters that follows within the delay is dropped whole, so no digit
// of it is typed. A key that curses recognises ends the run and counts.
// Gives the escape alone as the Esc key, and ERR for a run dropped.
static int afterescape(wint_t *key)
{
    int got, dropped = 0;
    wtimeout(pad, get_escdelay());
    while ((got = wget_wch(pad, key)) == OK)
        dropped = 1;
    wtimeout(pad, 0);
    if (got == ERR && !dropped) {
        *key = 27;
        return OK;
    }
    return got;
}

// A press of the first button, or a tap, on a command of the menu line is
// that command's key, a pair 0, code; any other mouse event is no key, and
// so is every click while the screen is too small to show the engine.
static int clickcodes(int codes[2])
{
    MEVENT event;
    if (getmouse(&event) != OK || !(event.bstate & BUTTON1_PRESSED) || !layoutof(COLS, LINES))
        return 0;
    int key = menukey(event.x, event.y);
    if (!key)
        return 0;
    codes[0] = 0;
    codes[1] = key & 0x7F;
    return 2;
}

// One key from the terminal, without waiting: the number of its codes in
// codes, 0 for input that is no key (a resize, a sequence dropped, a click
// beside the menu's commands), -1 when the terminal has nothing. The
// terminal readable while curses finds nothing in it is the end of input.
static int nextkey(int codes[2])
{
    wint_t key;
    int got = wget_wch(pad, &key);
    if (got == ERR) {
        if (!waitfor(0))
            return -1;
        wtimeout(pad, 50);  // the rest of a character on its way
        got = wget_wch(pad, &key);
        wtimeout(pad, 0);
        if (got == ERR)
            leave(0);
    }
    if (got == OK && key == 27 && (got = afterescape(&key)) == ERR)
        return 0;
    if (got == KEY_CODE_YES && key == KEY_RESIZE) {
        resized = 1;
        return 0;
    }
    if (got == KEY_CODE_YES && key == KEY_MOUSE)
        return clickcodes(codes);
    return keycodes(got == KEY_CODE_YES, key, codes);
}

// Reads everything the terminal has sent into the key buffer, as far as it
// has room: while the engine waits, room for every key; while it is busy,
// for 15 waiting keys, a key beyond them read and dropped.
static void takeinput(int whilebusy)
{
    while (keyroom()) {
        int codes[2] = {0, 0};
        int count = nextkey(codes);
        if (count < 0)
            return;
        if (count)
            keepkey(codes[0], codes[1], whilebusy);
    }
}

// The screen fitted to the terminal's size after a resize: a size for the
// same layout has the screen sent again, one for the other layout has the
// core choose it again and draw it, and one too small for either shows a
// line in place of the engine until it fits. The engine goes on meanwhile.
static void fitscreen(int keywait)
{
    if (resized) {
        resized = 0;
        int layout = layoutof(COLS, LINES);
        if (!layout) {
            showsmall("enlarge the window to 40x16");
            return;
        }
        relayoutdue = (layout == 1) != (palmtoplayout() != 0);
        if (!relayoutdue || !keywait)
            repaint();
    }
    if (relayoutdue && keywait && layoutof(COLS, LINES)) {
        relayoutdue = 0;
        relayout();
        repaint();
    }
}

// Waits for a key. The keys that came while the engine was busy are taken
// as such first; then every key that comes while it waits.
int readkey(void)
{
    showscreen();
    int c = second;
    if (c >= 0) {
        second = -1;
        return c;
    }
    takeinput(busy);
    busy = 0;
    for (;;) {
        fitscreen(1);
        if (keysheld())
            break;
        waitfor(-1);
        takeinput(0);
    }
    return takekey(&second);
}

// Between the turns of a continuous run: the engine is busy.
int keywaiting(void)
{
    showscreen();
    if (second >= 0)
        return 1;
    busy = 1;
    takeinput(1);
    fitscreen(1);
    return keysheld() != 0;
}

void ringbell(void)
{
    showscreen();
    ssize_t n = write(STDOUT_FILENO, "\a", 1);
    (void)n;
}

// 100 ms asleep, to the end even when a resize or another signal wakes it;
// then the keys that came meanwhile, while the engine was busy, if the
// terminal has any (one system call when it has none).
void waitticks(void)
{
    showscreen();
    struct timespec end;
    clock_gettime(CLOCK_MONOTONIC, &end);
    end.tv_nsec += 100000000L;
    if (end.tv_nsec >= 1000000000L) {
        end.tv_nsec -= 1000000000L;
        end.tv_sec++;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr) == EINTR)
        actonsignals();
    busy = 1;
    if (waitfor(0))
        takeinput(1);
    fitscreen(0);
}

// A terminal the engine cannot drive is refused before anything is sent to
// it, in one line on standard error.
static void refuse(const char *why)
{
    fprintf(stderr, "vantor: %s\n", why);
    exit(1);
}

static void toosmall(int cols, int lines)
{
    char why[120];
    snprintf(why, sizeof why,
             "the terminal has %d columns and %d lines; the engine needs at least 40 columns and 16 lines", cols,
             lines);
    refuse(why);
}

// The terminal's entry, read before a word is sent to the terminal: it must
// be known and address the cursor, as every screen update does.
static void checkentry(void)
{
    const char *type = getenv("TERM");
    int usable = entryusable();
    if (usable == 1)
        return;
    char why[160];
    if (usable < 0)
        snprintf(why, sizeof why, "cannot use the terminal type \"%.40s\"", type ? type : "");
    else
        snprintf(why, sizeof why, "the terminal type \"%.40s\" cannot move the cursor", type ? type : "");
    refuse(why);
}

// The terminal's character set is the locale's: the characters are sent in
// UTF-8 where it is UTF-8, and in it where it is another (a bare C locale,
// Latin-1), which curses then reads typed characters in too.
static int localeutf8(void)
{
    setlocale(LC_CTYPE, "");
    return strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

void consoleopen(void)
{
    if (!isatty(STDIN_FILENO))
        refuse("standard input is not a terminal");
    if (!isatty(STDOUT_FILENO))
        refuse("standard output is not a terminal");
    struct winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col && size.ws_row
        && !layoutof(size.ws_col, size.ws_row))
        toosmall(size.ws_col, size.ws_row);
    checkentry();
    int utf8 = localeutf8();
    catchsignals();
    if (!newterm(nullptr, stdout, stdin))
        refuse("cannot set up the terminal");
    if (!layoutof(COLS, LINES)) {
        endwin();
        toosmall(COLS, LINES);
    }
    cbreak();
    noecho();
    nonl();
    set_escdelay(25);
    typeahead(-1);  // an update goes out whole, never broken off to look for keys
    if (has_colors()) {
        start_color();
        use_default_colors();
    }
    screenopen(utf8);
    learnkeys();
    mouseinterval(0);  // a press reported at once, not held back to make a click
    mousemask(BUTTON1_PRESSED, nullptr);
    doupdate();  // curses' set-up sent, the terminal blank
}

// After the engine's own quit screen: that screen shown, then the terminal
// given back as it was, with the cursor where the program found it; or,
// where the terminal cannot give back its screen, at the top of the blank
// quit screen.
void consoleclose(void)
{
    showscreen();
    handback();
}
