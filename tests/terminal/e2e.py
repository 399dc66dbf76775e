#!/usr/bin/env python3
"""The real vantor in tmux: keys sent with send-keys, the screen read back
with capture-pane and compared line by line with the expected layout.

    e2e.py VANTOR SCENARIO

Each scenario runs in a tmux server of its own (tmux -L, a unique socket)
and a temporary directory of its own, so scenarios run in parallel. The
screen is polled until it shows what is expected or a generous time-out
passes. Exits 77 when tmux is missing.
"""
import fcntl
import math
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import testkit  # noqa: E402
from testkit import Failure, check  # noqa: E402

TIMEOUT = 120.0  # seconds for any one awaited screen, generous for a loaded machine
# A wrong screen that stays the same this long while the program waits for a
# key, with every byte sent to it read, is the screen it will keep: far over
# the 25 to 50 ms the program waits for the rest of a key's bytes.
SETTLED = 2.0


def fixture(name):
    with open(os.path.join(HERE, 'fixtures', name), encoding='utf-8') as f:
        return f.read().split('\n')[:-1]


def overlay(screen, x, y, text):
    """The screen with text written over line y from column x."""
    line = screen[y].ljust(x + len(text))
    screen[y] = (line[:x] + text + line[x + len(text):]).rstrip()


# The run of the program in the pane: the terminal's settings before and
# after, the program's pid, its standard error and its exit status, each
# into a file; the pid, the status and the settings after are moved into
# place whole, so a file that exists is complete. The shell outlives a
# hang-up and Ctrl+C (traps, which the program does not inherit) to write
# the status, then waits on the terminal until the pane goes.
WRAPPER = r'''trap ':' HUP INT
stty -g > stty.before
bash -c 'echo $$ > pid.new; mv pid.new pid; exec "$0" "$@"' "$VANTOR" 2> stderr.txt
echo $? > status.new; mv status.new status
stty -g > stty.new; mv stty.new stty.after
read -r line
'''


class Pane:
    count = 0

    def __init__(self, vantor, cols, lines, term='tmux-256color', wrapper=WRAPPER, files=None, lang=None):
        testkit.need('tmux')
        Pane.count += 1
        self.cols, self.lines = cols, lines
        self.dir = tempfile.mkdtemp(prefix='vantor-e2e-')
        for name, data in (files or {}).items():
            with open(self.path(name), 'wb') as f:
                f.write(data)
        self.socket = 'vantor-e2e-%d-%d' % (os.getpid(), Pane.count)
        self.env = dict(os.environ, LC_ALL='C.UTF-8', VANTOR=os.path.abspath(vantor))
        self.env.pop('TMUX', None)
        with open(self.path('run.sh'), 'w') as f:
            f.write(wrapper)
        with open(self.path('tmux.conf'), 'w') as f:
            f.write('set -g status off\nset -g default-terminal %s\n' % term)
        self.tmux('-f', self.path('tmux.conf'), 'new-session', '-d', '-x', str(cols),
                  '-y', str(lines), '-c', self.dir,
                  'env -u LC_ALL -u LC_CTYPE LANG=%s bash run.sh' % lang if lang else 'bash run.sh')
        self.wait(lambda: os.path.exists(self.path('pid')), 'the program to start')

    def path(self, name):
        return os.path.join(self.dir, name)

    def tmux(self, *args):
        run = subprocess.run(['tmux', '-u', '-L', self.socket] + list(args), env=self.env,
                             capture_output=True, text=True)
        if run.returncode:
            raise Failure('tmux %s: %s' % (' '.join(args), run.stderr.strip()))
        return run.stdout

    def close(self):
        subprocess.run(['tmux', '-L', self.socket, 'kill-server'], capture_output=True)
        shutil.rmtree(self.dir, ignore_errors=True)

    def screen(self):
        text = self.tmux('capture-pane', '-p')
        lines = [line.rstrip() for line in text.split('\n')[:self.lines]]
        return lines + [''] * (self.lines - len(lines))

    def cursor(self):
        x, y = self.tmux('display-message', '-p', '#{cursor_x} #{cursor_y}').split()
        return int(x), int(y)

    def keys(self, *keys):
        self.tmux('send-keys', *keys)

    def typed(self, text):
        self.tmux('send-keys', '-l', text)

    def paste(self, text):
        """text pasted into the pane, as a terminal's paste sends it."""
        self.tmux('set-buffer', text)
        self.tmux('paste-buffer')

    def raw(self, data):
        """The exact bytes, as a terminal would send them for a key."""
        self.tmux('send-keys', '-H', *['%02x' % b for b in data])

    def flag(self, name):
        return self.tmux('display-message', '-p', '#{%s}' % name).strip() == '1'

    def wait(self, ready, what, timeout=TIMEOUT):
        return testkit.wait(ready, what, timeout)

    def waiting(self):
        """Whether the program waits for a key and every byte sent to it has
        been read: blocked in poll or select (its kernel's wait channel says
        so) with nothing in the terminal's input. Its screen then changes
        only when a key comes. False where the system does not say."""
        try:
            with open('/proc/%d/wchan' % self.pid()) as f:
                wchan = f.read()
            return ('poll' in wchan or 'select' in wchan) and self.queued() == 0
        except OSError:
            return False

    def until(self, ready, what):
        """Polls the screen until ready(screen, cursor) holds, and returns
        that screen; fails at once when a screen for which it does not has
        stayed SETTLED seconds while the program waits for a key."""
        shown = [None, 0.0]  # a screen and cursor while waiting, since when

        def poll():
            screen, at = self.screen(), self.cursor()
            if ready(screen, at):
                return screen
            now = time.monotonic()
            if not self.waiting():
                shown[:] = None, now
            elif shown[0] != (screen, at):
                shown[:] = (screen, at), now
            elif now - shown[1] >= SETTLED:
                raise Failure('the program has waited for a key with this screen for %g s' % SETTLED)
            return None
        return self.wait(poll, what)

    def expect(self, expected, what, cursor=None):
        """Waits until the screen is expected, line by line (and the cursor
        at cursor); fails with the lines that differ, as soon as a wrong
        screen has stayed while the program waits for a key."""
        expected = [line.rstrip() for line in expected]
        expected += [''] * (self.lines - len(expected))
        try:
            self.until(lambda screen, at: screen == expected and (cursor is None or at == cursor), what)
        except Failure as failure:
            got = self.screen()
            diff = ['line %2d expected |%s|\n        got      |%s|' % (i, e, g)
                    for i, (e, g) in enumerate(zip(expected, got)) if e != g]
            raise Failure('%s: screen differs (%s)\n%s\ncursor %s, expected %s' % (
                what, failure, '\n'.join(diff), self.cursor(), cursor))

    def marked(self, x, y, mark, what):
        """Waits until the screen shows the character mark at (x, y), and
        returns that screen. A key whose one effect is such a mark (F8 and
        the bell's marker) is a barrier: once the mark shows, every key sent
        before it has been acted on."""
        return self.until(lambda screen, at: screen[y][x:x + 1].ljust(1) == mark, what)

    def queued(self):
        """The bytes that the terminal holds for the program, not yet read."""
        with open('/proc/%d/fd/0' % self.pid(), 'rb', buffering=0) as tty:
            return struct.unpack('i', fcntl.ioctl(tty, termios.FIONREAD, b'\0' * 4))[0]

    def status(self):
        path = self.path('status')
        self.wait(lambda: os.path.exists(path), 'the program to end')
        with open(path) as f:
            return int(f.read())

    def alive(self):
        return not os.path.exists(self.path('status'))

    def pid(self):
        with open(self.path('pid')) as f:
            return int(f.read())

    def restored(self):
        """The terminal's settings after the program are those before it."""
        after = self.path('stty.after')
        self.wait(lambda: os.path.exists(after), 'the terminal settings')
        with open(self.path('stty.before')) as f, open(after) as g:
            before, after = f.read(), g.read()
        check(before == after, 'terminal settings not restored: %s / %s' % (before, after))

    def log(self, name='ENGINE.LOG'):
        with open(self.path(name), 'rb') as f:
            return f.read()

    def loglines(self):
        """The lines in ENGINE.LOG, 0 before it is made."""
        return len(self.log()) // 33 if os.path.exists(self.path('ENGINE.LOG')) else 0

    def stderr(self):
        with open(self.path('stderr.txt'), encoding='utf-8') as f:
            return f.read()


def logof(values):
    return b''.join(b'%031d\r\n' % v for v in values)


# Cell colours from capture-pane -e: (foreground, background, bold) per cell.
SGR = re.compile(r'\x1b\[([0-9;]*)m')


def sgrcolour(code, low, colour):
    """The colour after SGR code for the foreground (low 30) or the
    background (low 40): 8 dark, 8 bright, the default (-1), or unchanged."""
    if low <= code <= low + 7:
        return code - low
    if low + 60 <= code <= low + 67:
        return code - low - 60 + 8
    return -1 if code == low + 9 else colour


def colours(pane):
    text = pane.tmux('capture-pane', '-p', '-e')
    grid = []
    fg, bg, bold = -1, -1, False
    for line in text.split('\n')[:pane.lines]:
        row, at = [], 0
        for m in list(SGR.finditer(line)) + [None]:
            end = m.start() if m else len(line)
            row += [(c, fg, bg, bold) for c in line[at:end]]
            if not m:
                break
            at = m.end()
            codes = [int(p) if p else 0 for p in m.group(1).split(';')]
            i = 0
            while i < len(codes):
                c = codes[i]
                if c == 0:
                    fg, bg, bold = -1, -1, False
                elif c in (1, 22):
                    bold = c == 1
                elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                    if c == 38:
                        fg = codes[i + 2]
                    else:
                        bg = codes[i + 2]
                    i += 2
                else:
                    fg = sgrcolour(c, 30, fg)
                    bg = sgrcolour(c, 40, bg)
                i += 1
        grid.append(row)
    return grid


def checkcolours(pane, letters, palette):
    """Every cell shows the background of its attribute letter, and every
    character that is not a space its foreground too (a space shows no
    foreground, so the terminal may draw it in any)."""
    grid = colours(pane)
    wrong = []
    for y, letterline in enumerate(letters):
        for x, letter in enumerate(letterline):
            c, fg, bg, bold = grid[y][x] if x < len(grid[y]) else (' ', -1, -1, False)
            want = palette[letter]
            if bg != want[1] or (c != ' ' and (fg, bold) != (want[0], want[2])):
                wrong.append('(%d,%d) %r: fg %d bg %d bold %s, expected %s' % (
                    x, y, c, fg, bg, bold, want))
    check(not wrong, 'colours differ at %d cells:\n%s' % (len(wrong), '\n'.join(wrong[:10])))


# Y = X^2 from X = 2: 2nd difference 2, 1st difference 3 (= 4 - 1), T = 4;
# after n turns T = (2 + n)^2 and the 1st difference 2n + 3.
def keyin_square(pane):
    pane.keys('4', 'Up', '3', 'Up', '2')


# Where each layout puts the first digit of row 0 and the turn counter, and
# its menu line as the expected start-up screen draws it.
PC = {'digits': (21, 7), 'counter': (39, 20), 'menu': testkit.Menu(fixture('pc-start.txt'))}
PALMTOP = {'digits': (6, 4), 'counter': (24, 13),
           'menu': testkit.Menu(fixture('palmtop-start.txt'))}


# The PC layout's bell marker, as a place to wait for.
PCBELL = (PC['menu'].marker('BELL'), PC['menu'].line)


def marks(screen, layout, **words):
    """The screen with the menu's marker after each word given on or off."""
    menu = layout['menu']
    for word, on in words.items():
        overlay(screen, menu.marker(word), menu.line, '*' if on else ' ')


def square(screen, layout, n, counter=True):
    """The screen with the rows of Y = X^2 after n turns and the counter."""
    x, y = layout['digits']
    for r, v in ((5, 2), (6, 2 * n + 3), (7, (2 + n) ** 2)):
        overlay(screen, x, y + r, '%031d' % v)
    if counter:
        overlay(screen, *layout['counter'], '%d' % n)


def pc(vantor):
    """The PC layout at 80x25: start-up, digits, F7, F5 in SET mode, turns
    that step T from f(X) to f(X+1), the log's bytes, F10 and status 0."""
    pane = Pane(vantor, 80, 25)
    try:
        screen = fixture('pc-start.txt')
        pane.expect(screen, 'start-up', cursor=(51, 14))
        checkcolours(pane, fixture('pc-colours.txt'),
                     {'r': (9, 4, False), 'y': (11, 4, False), 'w': (15, 4, False)})

        keyin_square(pane)
        square(screen, PC, 0, counter=False)
        pane.expect(screen, 'digits keyed in', cursor=(51, 12))

        pane.keys('F7')
        marks(screen, PC, LOG=True)
        pane.expect(screen, 'F7: log on')
        pane.wait(lambda: os.path.exists(pane.path('ENGINE.LOG')), 'ENGINE.LOG')

        pane.keys('F5')
        marks(screen, PC, SET=False, RUN=True)
        pane.expect(screen, 'F5 in SET mode: RUN mode, no turn', cursor=(51, 14))

        for n in (1, 2):
            pane.keys('F5')
            square(screen, PC, n)
            pane.expect(screen, 'turn %d' % n, cursor=(51, 14))

        pane.keys('F10')
        check(pane.status() == 0, 'F10: exit status %d' % pane.status())
        pane.restored()
        check(pane.log() == logof([4, 9, 16]), 'ENGINE.LOG holds %r' % pane.log())
    finally:
        pane.close()


def palmtop(vantor):
    """The palmtop layout at 40x16 in plain colours: start-up, digits, a
    turn, continuous running stopped by F10 without quitting, then F10."""
    pane = Pane(vantor, 40, 16)
    try:
        screen = fixture('palmtop-start.txt')
        pane.expect(screen, 'start-up', cursor=(36, 11))
        grid = colours(pane)
        check(all(cell[1:] == (-1, -1, False) for row in grid for cell in row),
              'the palmtop layout shows colours')

        keyin_square(pane)
        square(screen, PALMTOP, 0, counter=False)
        pane.expect(screen, 'digits keyed in', cursor=(36, 9))

        pane.keys('F5')
        marks(screen, PALMTOP, SET=False, RUN=True)
        pane.expect(screen, 'F5 in SET mode', cursor=(36, 11))
        pane.keys('F5')
        square(screen, PALMTOP, 1)
        pane.expect(screen, 'one turn', cursor=(36, 11))

        pane.keys('S-F5')
        pane.wait(lambda: re.search(r'Turns: ([4-9]|\d\d)', pane.screen()[13]),
                  'continuous running to pass 3 turns')
        pane.keys('F10', 'F8')
        got = pane.marked(PALMTOP['menu'].marker('BELL'), PALMTOP['menu'].line, ' ',
                          'F8 after the F10 that stops the run')
        check(pane.alive(), 'F10 that stops the run quit the program')
        n = int(got[13].split()[1])
        square(screen, PALMTOP, n)
        marks(screen, PALMTOP, BELL=False)
        pane.expect(screen, 'after %d turns' % n, cursor=(36, 11))

        pane.keys('F10')
        check(pane.status() == 0, 'exit status %d' % pane.status())
        pane.restored()
    finally:
        pane.close()


def keys(vantor):
    """Every key of the key table through the terminal's own key sequences:
    the arrows, F1, F2, F3, F4 and F8, the keys that do nothing, and the bell
    that F1 in RUN mode sounds."""
    pane = Pane(vantor, 80, 25)
    try:
        screen = fixture('pc-start.txt')
        pane.expect(screen, 'start-up', cursor=(51, 14))
        pane.keys('5', 'Left', '1')  # T = 15; the cursor back on the units
        overlay(screen, 21, 14, '%031d' % 15)
        pane.expect(screen, 'digits', cursor=(51, 14))
        for key, cursor in (('Down', (51, 14)), ('Right', (51, 14)), ('Up', (51, 13)),
                            ('Left', (50, 13)), ('Down', (50, 14)), ('Right', (51, 14))):
            pane.keys(key)
            pane.expect(screen, key, cursor=cursor)
        pane.keys('F3')
        overlay(screen, 21, 14, '%031d' % (10 ** 31 - 15))
        pane.expect(screen, 'F3: T negated')
        pane.keys('F2')
        overlay(screen, 21, 14, '0' * 31)
        pane.expect(screen, 'F2: T cleared')
        pane.keys('7', 'Up', 'Up', '8')
        overlay(screen, 21, 14, '%031d' % 7)
        overlay(screen, 21, 12, '%031d' % 8)
        pane.expect(screen, 'two rows keyed in', cursor=(51, 12))
        pane.keys('F1')
        overlay(screen, 21, 14, '0' * 31)
        overlay(screen, 21, 12, '0' * 31)
        pane.expect(screen, 'F1: all cleared', cursor=(51, 14))
        for key in ('F6', 'F9', 'Escape', 'Enter', 'Home', 'PageUp', 'a'):
            pane.keys(key)
        pane.expect(screen, 'keys that do nothing', cursor=(51, 14))
        pane.keys('F8')
        marks(screen, PC, BELL=False)
        pane.expect(screen, 'F8: bell off')
        pane.keys('F8')
        marks(screen, PC, BELL=True)
        pane.expect(screen, 'F8: bell on')
        check(pane.tmux('display-message', '-p', '#{window_bell_flag}').strip() == '0',
              'a bell before any was due')
        pane.keys('F4')
        marks(screen, PC, SET=False, RUN=True)
        pane.expect(screen, 'F4: RUN mode')
        pane.keys('F1')
        pane.wait(lambda: pane.tmux('display-message', '-p', '#{window_bell_flag}').strip() == '1',
                  'the bell of F1 in RUN mode')
        pane.keys('F4')
        marks(screen, PC, SET=True, RUN=False)
        pane.expect(screen, 'F4: SET mode', cursor=(51, 14))
        pane.keys('F10')
        check(pane.status() == 0, 'exit status %d' % pane.status())
    finally:
        pane.close()


def signals(vantor):
    """SIGTERM, SIGHUP, Ctrl+C (SIGINT) and a hung-up terminal during a
    logged run: the terminal restored, the status the signal's, every logged
    line whole. A terminal that goes away is the end of input (status 1)
    unless its hang-up signal comes first. A SIGHUP ignored from the start
    does nothing."""
    cases = (('term', {128 + signal.SIGTERM}), ('hup', {128 + signal.SIGHUP}),
             ('ctrl-c', {128 + signal.SIGINT}), ('hangup', {1, 128 + signal.SIGHUP}))
    for how, statuses in cases:
        pane = Pane(vantor, 80, 25)
        try:
            pane.expect(fixture('pc-start.txt'), how + ': start-up')
            keyin_square(pane)
            pane.keys('F7', 'F5', 'S-F5')
            pane.wait(lambda: re.search(r'Turns: [2-9]', pane.screen()[20]), how + ': turns')
            if how == 'term':
                os.kill(pane.pid(), signal.SIGTERM)
            elif how == 'hup':
                os.kill(pane.pid(), signal.SIGHUP)
            elif how == 'ctrl-c':
                pane.keys('C-c')
            else:
                pane.tmux('kill-pane')
            got = pane.status()
            check(got in statuses, '%s: exit status %d, expected %s' % (how, got, statuses))
            if got == 1:
                check(pane.stderr() == 'vantor: end of input\n', 'stderr: %r' % pane.stderr())
            if how != 'hangup':
                pane.restored()
            log = pane.log()
            n = len(log) // 33
            check(n >= 3 and log == logof((2 + i) ** 2 for i in range(n)),
                  '%s: ENGINE.LOG holds %r' % (how, log))
        finally:
            pane.close()
    # A signal ignored when the program starts stays ignored, as after the
    # shell's trap '' HUP: SIGHUP leaves the program running.
    pane = Pane(vantor, 80, 25, wrapper=WRAPPER.replace("bash -c '", "bash -c 'trap \"\" HUP; "))
    try:
        pane.expect(fixture('pc-start.txt'), 'ignored: start-up')
        os.kill(pane.pid(), signal.SIGHUP)
        pane.keys('F8')
        pane.marked(*PCBELL, ' ', 'ignored: F8 after SIGHUP')
        check(pane.alive(), 'ignored: SIGHUP ended the program')
        pane.keys('F10')
        check(pane.status() == 0, 'ignored: exit status %d' % pane.status())
    finally:
        pane.close()


def small(vantor):
    """A terminal below 40x16: one line that says so, status 1, the terminal
    left as it was."""
    pane = Pane(vantor, 39, 20)
    try:
        check(pane.status() == 1, 'exit status %d' % pane.status())
        pane.restored()
        said = pane.stderr()
        check(said.count('\n') == 1 and '39 columns and 20 lines' in said
              and 'needs at least 40 columns and 16 lines' in said, 'standard error: %r' % said)
    finally:
        pane.close()


SMALL = ['enlarge the window to 40x16']


def resize(vantor):
    """Resizes repaint the whole screen and act as no key: a larger size
    keeps the layout, a size for the other layout has it drawn with the
    rows, the mode and the cursor as they were, a size too small for either
    shows one line until it fits; on 8 colours the bright colours are bold;
    a typed character with a command's code (the box-drawing line, 196)
    acts as that command, here the quit key."""
    pane = Pane(vantor, 80, 25, term='screen')
    try:
        screen = fixture('pc-start.txt')
        pane.expect(screen, 'start-up')
        checkcolours(pane, fixture('pc-colours.txt'),
                     {'r': (1, 4, True), 'y': (3, 4, True), 'w': (7, 4, True)})
        pane.keys('7', 'Up', '5', 'Left')
        overlay(screen, 21, 14, '%031d' % 7)
        overlay(screen, 21, 13, '%031d' % 5)
        pane.expect(screen, 'digits', cursor=(50, 13))
        palmtop = fixture('palmtop-start.txt')
        overlay(palmtop, 6, 11, '%031d' % 7)
        overlay(palmtop, 6, 10, '%031d' % 5)
        for cols, lines, wanted, cursor in ((100, 30, screen, (50, 13)), (50, 18, palmtop, (35, 10)),
                                            (30, 10, SMALL, None), (40, 16, palmtop, (35, 10)),
                                            (39, 16, SMALL, None), (80, 24, screen[:24], (50, 13)),
                                            (80, 25, screen, (50, 13))):
            pane.tmux('resize-window', '-x', str(cols), '-y', str(lines))
            pane.lines = lines
            pane.expect(wanted, 'resized to %dx%d' % (cols, lines), cursor=cursor)
        pane.keys('3')
        overlay(screen, 21, 13, '%031d' % 35)
        pane.expect(screen, 'a digit after the resizes', cursor=(51, 13))
        pane.typed('\u2500')
        check(pane.status() == 0, 'exit status %d' % pane.status())
        pane.restored()
    finally:
        pane.close()


def resizerun(vantor):
    """A continuous run, logged, resized to the palmtop's 40x16, to a size
    too small for the engine and back to 80x25: it turns on throughout, each
    layout showing its counter, mode and log; stopped, the screen is the PC
    layout's with the rows of the turns made, and ENGINE.LOG holds T after
    every one of them."""
    pane = Pane(vantor, 80, 25)
    try:
        screen = fixture('pc-start.txt')
        pane.expect(screen, 'start-up', cursor=(51, 14))
        keyin_square(pane)
        pane.keys('F7', 'F5', 'S-F5')
        pane.wait(lambda: turnsof(pane.screen()[20]) >= 2, 'continuous running')
        running = fixture('palmtop-start.txt')
        marks(running, PALMTOP, SET=False, RUN=True, LOG=True)
        line = PALMTOP['menu'].line
        menu = running[line]
        def turned(line, n):
            shown = re.search(r'Turns: (\d+)', line)
            return shown and int(shown.group(1)) >= n
        for cols, lines, ready, what in (
                (40, 16, lambda s: s[line] == menu and turned(s[13], 4), 'the palmtop layout, running'),
                (30, 10, lambda s: s == SMALL + [''] * 9, 'one line, running on'),
                (80, 25, lambda s: turned(s[20], 8), 'the PC layout again, running')):
            pane.tmux('resize-window', '-x', str(cols), '-y', str(lines))
            pane.lines = lines
            pane.wait(lambda: ready(pane.screen()), what)
        pane.keys('Up', 'F8')
        n = turnsof(pane.marked(*PCBELL, ' ', 'F8 after the key that stops the run')[20])
        square(screen, PC, n)
        marks(screen, PC, SET=False, RUN=True, LOG=True, BELL=False)
        pane.expect(screen, 'stopped after %d turns' % n, cursor=(51, 14))
        pane.keys('F10')
        check(pane.status() == 0, 'exit status %d' % pane.status())
        check(pane.log() == logof((2 + i) ** 2 for i in range(n + 1)), 'ENGINE.LOG holds %r' % pane.log())
    finally:
        pane.close()


def arms(c):
    """The directions in which a box-drawing character's lines go, from its
    Unicode name, and whether its horizontal line is double; None for any
    other character."""
    name = unicodedata.name(c, '')
    if not name.startswith('BOX DRAWINGS '):
        return None
    words = name.split()
    ways = set()
    for word in words:
        ways |= {'VERTICAL': {'up', 'down'}, 'HORIZONTAL': {'left', 'right'}}.get(word, set())
        if word in ('UP', 'DOWN', 'LEFT', 'RIGHT'):
            ways.add(word.lower())
    return frozenset(ways), name.endswith('DOUBLE HORIZONTAL')


# The VT100's line drawing set, as terminfo's acsc names its characters.
VT100LINES = {'l': '\u250c', 'k': '\u2510', 'm': '\u2514', 'j': '\u2518', 't': '\u251c', 'u': '\u2524',
              'v': '\u2534', 'w': '\u252c', 'q': '\u2500', 'x': '\u2502', 'n': '\u253c'}


def linecells(pane):
    """The pane's cells, line by line, each its character and whether it is
    drawn from the line drawing set (capture-pane -e marks the set's use
    with SO and SI, and colours with SGR sequences)."""
    cells, drawing = [], False
    for line in pane.tmux('capture-pane', '-p', '-e').split('\n')[:pane.lines]:
        row = []
        for part in re.split(r'(\x1b\[[0-9;]*m|[\x0e\x0f])', line):
            if part in ('\x0e', '\x0f'):
                drawing = part == '\x0e'
            elif not part.startswith('\x1b'):
                row += [(c, drawing) for c in part]
        cells.append(row)
    return cells


def narrow(vantor):
    """Under LANG=C, a character set of ASCII alone, the PC layout is drawn
    cell for cell as in UTF-8: each line of its frame in the terminal's own
    line drawing where its entry has one (tmux's own), as a line of the same
    shape (single for double), and in plain ASCII where the entry has none
    (sun's): | and - or = for straight lines, + where lines meet or turn.
    Every other cell shows its character; digits keyed in show; F10 quits."""
    for term in ('tmux-256color', 'sun'):
        pane = Pane(vantor, 80, 25, term=term, lang='C')
        try:
            expected = fixture('pc-start.txt')
            overlay(expected, 21, 14, '%031d' % 42)
            if term == 'sun':  # writing the last cell would scroll its screen
                expected[24] = expected[24][:79]
            pane.keys('2', 'Left', '4')

            def wrong():
                cells, found = linecells(pane), []
                for y, line in enumerate(expected):
                    got = cells[y] + [(' ', False)] * (80 - len(cells[y]))
                    for x, want in enumerate(line.ljust(80)):
                        c, drawing = got[x]
                        shape = arms(want)
                        if term == 'sun' and shape:
                            ways, double = shape
                            right = not drawing and c == (
                                '|' if ways == {'up', 'down'} else
                                ('=' if double else '-') if ways == {'left', 'right'} else '+')
                        elif shape:
                            right = drawing and arms(VT100LINES.get(c, ' ')) == (shape[0], False)
                        else:
                            right = c == want and (not drawing or c == ' ')
                        if not right:
                            found.append('(%d,%d) %r%s for %r' % (x, y, c, ' drawn' if drawing else '', want))
                return found
            try:
                pane.wait(lambda: not wrong(), term + ': the PC layout under LANG=C')
            except Failure:
                raise Failure('%s: cells differ: %s' % (term, '; '.join(wrong()[:8])))
            check(pane.cursor() == (51, 14), '%s: the cursor at %s' % (term, pane.cursor()))
            pane.keys('F10')
            check(pane.status() == 0, term + ': exit status %d' % pane.status())
            pane.restored()
        finally:
            pane.close()


# The bytes each terminal family sends for the keys of the key table, from
# its keyboard with the engine's keypad mode on. screen passes on Shift+F5
# as the terminal outside it sends it, so both numberings are tried there.
ESC = b'\x1b'
FAMILIES = {
    'linux': ('linux', {'F4': ESC + b'[[D', 'F5': ESC + b'[[E', 'Up': ESC + b'[A',
                        'S-F5': [ESC + b'[28~']}),
    'rxvt': ('rxvt-unicode', {'F4': ESC + b'[14~', 'F5': ESC + b'[15~', 'Up': ESC + b'[A',
                              'S-F5': [ESC + b'[28~']}),
    'screen': ('screen-256color', {'F4': ESC + b'OS', 'F5': ESC + b'[15~', 'Up': ESC + b'OA',
                                   'S-F5': [ESC + b'[15;2~', ESC + b'[28~']}),
    'xterm': ('xterm', {'F4': ESC + b'OS', 'F5': ESC + b'[15~', 'Up': ESC + b'OA',
                        'S-F5': [ESC + b'[15;2~']}),
    # PuTTY in its default keyboard setting, under TERM=xterm
    'putty': ('xterm', {'F4': ESC + b'[14~', 'F5': ESC + b'[15~', 'Up': ESC + b'OA',
                        'S-F5': [ESC + b'[28~']}),
}
F8 = ESC + b'[19~'  # every family's
F10 = ESC + b'[21~'
# A sequence no entry lists, full of digits.
UNKNOWN = ESC + b'[1234;5678;90~'


def turnsof(line):
    return int(re.search(r'Turns: (-?\d+)', line).group(1))


def family(vantor, name):
    """One terminal family's own bytes: the arrow keys digits in, an unknown
    sequence types nothing, F4 switches to RUN mode and back, F5 leaves SET
    mode and then turns once, Shift+F5 runs until the arrow stops it (the
    arrow then does nothing else), F10 quits."""
    term, keys = FAMILIES[name]
    pane = Pane(vantor, 80, 25, term=term)
    try:
        screen = fixture('pc-start.txt')
        pane.expect(screen, name + ': start-up', cursor=(51, 14))
        for key in (b'4', keys['Up'], b'3', keys['Up'], b'2'):
            pane.raw(key)
        square(screen, PC, 0, counter=False)
        pane.expect(screen, name + ': digits keyed in', cursor=(51, 12))
        pane.raw(UNKNOWN)
        pane.raw(F8)
        marks(screen, PC, BELL=False)
        pane.expect(screen, name + ': an unknown sequence, then F8', cursor=(51, 12))

        pane.raw(keys['F4'])
        marks(screen, PC, SET=False, RUN=True)
        pane.expect(screen, name + ': F4 to RUN mode', cursor=(51, 14))
        pane.raw(keys['F4'])
        marks(screen, PC, SET=True, RUN=False)
        pane.expect(screen, name + ': F4 to SET mode')
        pane.raw(keys['F5'])
        marks(screen, PC, SET=False, RUN=True)
        pane.expect(screen, name + ': F5 to RUN mode', cursor=(51, 14))
        pane.raw(keys['F5'])
        square(screen, PC, 1)
        pane.expect(screen, name + ': F5 turns once', cursor=(51, 14))

        n, bell = 1, ' '
        for shiftf5 in keys['S-F5']:
            pane.raw(shiftf5)
            pane.wait(lambda: turnsof(pane.screen()[20]) >= n + 3, name + ': continuous running')
            pane.raw(keys['Up'])
            pane.raw(F8)
            bell = '*' if bell == ' ' else ' '
            n = turnsof(pane.marked(PC['menu'].marker('BELL'), PC['menu'].line, bell,
                                     name + ': F8 after the stopping key')[20])
            square(screen, PC, n)
            marks(screen, PC, BELL=bell == '*')
            pane.expect(screen, name + ': stopped after %d turns' % n, cursor=(51, 14))
        pane.raw(F10)
        check(pane.status() == 0, name + ': exit status %d' % pane.status())
        pane.restored()
    finally:
        pane.close()


def click(pane, x, y):
    """A press and release of the first button at (x, y), in the encoding
    the program asked the terminal for."""
    check(pane.flag('mouse_standard_flag'), 'the program did not ask for the mouse')
    if pane.flag('mouse_sgr_flag'):
        pane.raw(b'\x1b[<0;%d;%dM\x1b[<0;%d;%dm' % (x + 1, y + 1, x + 1, y + 1))
    else:
        pane.raw(b'\x1b[M' + bytes([32, 33 + x, 33 + y]) + b'\x1b[M' + bytes([35, 33 + x, 33 + y]))


def mouse(vantor):
    """Clicks on the menu line's F8 and F5 items act as those keys, in both
    layouts and both mouse encodings (xterm's SGR reports in the PC layout,
    the older X10 reports under screen in the palmtop's); clicks on the rows
    and between the menu's items do nothing."""
    cases = (('xterm', 80, 25, 'pc-start.txt', PC, (51, 14)),
             ('screen-256color', 40, 16, 'palmtop-start.txt', PALMTOP, (36, 11)))
    for term, cols, lines, start, layout, home in cases:
        pane = Pane(vantor, cols, lines, term=term)
        try:
            screen = fixture(start)
            pane.expect(screen, term + ': start-up', cursor=home)
            menu = layout['menu']
            # the last cell of each word, the one next to a marker's
            f8, f5 = menu.marker('BELL') - 1, menu.marker('RUN') - 1
            click(pane, f8, menu.line)
            marks(screen, layout, BELL=False)
            pane.expect(screen, term + ': a click on F8, the bell off')
            for x, y in ((menu.gap(), menu.line), (layout['digits'][0] + 9, layout['digits'][1] + 7),
                         (f5, menu.line - 1), (f5, menu.line + 1)):
                click(pane, x, y)
            click(pane, f8, menu.line)
            marks(screen, layout, BELL=True)
            pane.expect(screen, term + ': clicks beside the commands, then on F8', cursor=home)
            click(pane, f5, menu.line)
            marks(screen, layout, SET=False, RUN=True)
            pane.expect(screen, term + ': a click on F5, RUN mode', cursor=home)
            click(pane, f5, menu.line)
            overlay(screen, layout['counter'][0], layout['counter'][1], '1')
            pane.expect(screen, term + ': a click on F5, one turn', cursor=home)
            pane.raw(F10)
            check(pane.status() == 0, term + ': exit status %d' % pane.status())
        finally:
            pane.close()


def typeahead(vantor):
    """Forty F5 presses that come during a continuous run, while the
    program is stopped: at most 15 of them are kept, as in a PC's keyboard
    buffer, so after the first stops the run the engine turns the turn it
    was in and 14 more, not 39, and F10 pressed after them quits."""
    pane = Pane(vantor, 80, 25)
    try:
        screen = fixture('pc-start.txt')
        pane.expect(screen, 'start-up', cursor=(51, 14))
        pane.keys('F7', 'F5', 'S-F5')
        pane.wait(lambda: pane.loglines() >= 3, 'continuous running')
        os.kill(pane.pid(), signal.SIGSTOP)
        try:
            before = pane.loglines()
            pane.keys(*['F5'] * 40)
            pane.wait(lambda: pane.queued() >= 40 * len(b'\x1b[15~'), 'forty F5 in the terminal')
        finally:
            os.kill(pane.pid(), signal.SIGCONT)
        # Once two turns are logged after the stop, the engine has read two
        # of the kept keys, so the buffer has room for F10.
        pane.wait(lambda: pane.loglines() >= before + 2, 'turns after the run')
        pane.keys('F10')
        check(pane.status() == 0, 'exit status %d' % pane.status())
        turns = pane.loglines() - before
        print('forty F5 during a run: %d turns after it before F10 quit' % turns)
        check(14 <= turns <= 15, '%d turns after forty F5 during a run' % turns)
    finally:
        pane.close()


def burst(vantor):
    """Keys that come together while the engine waits for one are all taken,
    in order: a paste of 20 digits at T, 20 Lefts in one send-keys, 25 Lefts
    and 20 digits in one send-keys each leave the screen and the cursor as
    the same keys sent one at a time do."""
    digits = '73920481655037291846'
    cases = (('a paste of 20 digits', list(digits), lambda pane: pane.paste(digits)),
             ('20 Lefts at once', ['Left'] * 20, None),
             ('25 Lefts and 20 digits at once', ['Left'] * 25 + list(digits), None))
    pane = Pane(vantor, 80, 25)
    try:
        start = fixture('pc-start.txt')
        pane.expect(start, 'start-up', cursor=(51, 14))
        for what, keys, send in cases:
            bell = '*'
            for key in keys:  # each acted on before the next is sent
                pane.keys(key, 'F8')
                bell = '*' if bell == ' ' else ' '
                spaced = pane.marked(*PCBELL, bell, what + ', sent one at a time')
            if bell == ' ':
                pane.keys('F8')
                spaced = pane.marked(*PCBELL, '*', what + ': the bell back on')
            cursor = pane.cursor()
            check((spaced, cursor) != (start, (51, 14)), what + ': the keys one at a time changed nothing')
            pane.keys('F1')
            pane.expect(start, what + ': F1', cursor=(51, 14))
            if send:
                send(pane)
            else:
                pane.keys(*keys)
            pane.expect(spaced, what + ', sent together', cursor=cursor)
            pane.keys('F1')
            pane.expect(start, what + ': F1 after', cursor=(51, 14))
        pane.keys('F10')
        check(pane.status() == 0, 'exit status %d' % pane.status())
    finally:
        pane.close()


# The exit scenario's run: a line standing for the command that started the
# program, the run, and after it the next line of output.
EXITWRAPPER = "printf '$ vantor\\n'\n" + WRAPPER.replace('read -r line', "printf 'after'\nread -r line")


def tidyexit(vantor):
    """After F10 the terminal is as it was: the output that follows the
    program starts on the line under its command, the cursor after it.
    A terminal with no screen of its own for programs (the Linux console's
    entry) keeps the blank quit screen, and the output starts at its top."""
    for term, want, cursor in (('tmux-256color', ['$ vantor', 'after'], (5, 1)),
                               ('linux', ['after'], (5, 0))):
        pane = Pane(vantor, 80, 25, term=term, wrapper=EXITWRAPPER)
        try:
            pane.expect(fixture('pc-start.txt'), term + ': start-up', cursor=(51, 14))
            pane.keys('1', 'F5', 'F5', 'F10')
            check(pane.status() == 0, term + ': exit status %d' % pane.status())
            pane.expect(want, term + ': the output after F10', cursor=cursor)
            pane.restored()
        finally:
            pane.close()


def pc24(vantor):
    """The usual 80x24 terminal gets the PC layout without its last line, the
    frame's bottom edge: every row, the counter and the menu line show in
    the layout's colours; F10 quits. (The vt100 scenario turns at 80x24.)"""
    pane = Pane(vantor, 80, 24)
    try:
        pane.expect(fixture('pc-start.txt')[:24], 'start-up at 80x24', cursor=(51, 14))
        checkcolours(pane, fixture('pc-colours.txt')[:24],
                     {'r': (9, 4, False), 'y': (11, 4, False), 'w': (15, 4, False)})
        pane.keys('F10')
        check(pane.status() == 0, 'exit status %d' % pane.status())
        pane.restored()
    finally:
        pane.close()


# What the program sent to the terminal whose master side is master and
# nobody has read yet: b'' where it sent nothing.
def unread(master):
    os.set_blocking(master, False)
    try:
        return os.read(master, 4096)
    except BlockingIOError:
        return b''


def refusals(vantor):
    """A terminal the engine cannot drive is refused before anything is
    drawn, in one line on standard error with status 1: a terminal type that
    cannot move the cursor (in tmux, the pane left blank and its settings as
    they were), standard input or standard output not a terminal."""
    pane = Pane(vantor, 80, 25, term='dumb')
    try:
        check(pane.status() == 1, 'TERM=dumb: exit status %d' % pane.status())
        pane.restored()
        check(pane.stderr() == 'vantor: the terminal type "dumb" cannot move the cursor\n',
              'TERM=dumb: standard error %r' % pane.stderr())
        check(pane.screen() == [''] * 25, 'TERM=dumb: the pane shows %r' % pane.screen())
    finally:
        pane.close()
    master, slave = os.openpty()
    try:
        for what, stdin, stdout in (('input', subprocess.DEVNULL, slave), ('output', slave, subprocess.PIPE)):
            r = subprocess.run([vantor], stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                               env=dict(os.environ, TERM='xterm'), timeout=TIMEOUT)
            said = r.stderr.decode()
            check(r.returncode == 1 and said == 'vantor: standard %s is not a terminal\n' % what,
                  'standard %s not a terminal: status %d, standard error %r' % (what, r.returncode, said))
            check(not r.stdout, 'standard output not a terminal: %r written' % r.stdout)
        sent = unread(master)
        check(not sent, 'standard input not a terminal: %r sent to the terminal' % sent)
    finally:
        os.close(master)
        os.close(slave)


def vt100(vantor):
    """TERM=vt100 in tmux, whose entry lists F5..F10 as the keypad's keys:
    the function keys as tmux sends them (xterm's) act, Shift+F5 runs until
    a key; Ctrl+C ends the program with the terminal restored, and as the
    entry keeps no screen of its own for programs, the engine's screen is
    cleared with the cursor home."""
    pane = Pane(vantor, 80, 24, term='vt100')
    try:
        screen = fixture('pc-start.txt')[:24]
        pane.expect(screen, 'vt100: start-up', cursor=(51, 14))
        keyin_square(pane)
        pane.keys('F7')
        marks(screen, PC, LOG=True)
        square(screen, PC, 0, counter=False)
        pane.expect(screen, 'vt100: F7, the log on')
        pane.keys('F5', 'F5')
        marks(screen, PC, SET=False, RUN=True)
        square(screen, PC, 1)
        pane.expect(screen, 'vt100: F5 to RUN mode and a turn', cursor=(51, 14))
        pane.keys('S-F5')
        pane.wait(lambda: turnsof(pane.screen()[20]) >= 3, 'vt100: continuous running')
        pane.keys('C-c')
        check(pane.status() == 128 + signal.SIGINT, 'vt100: Ctrl+C, exit status %d' % pane.status())
        pane.restored()
        pane.expect([], 'vt100: the screen after Ctrl+C', cursor=(0, 0))
        log = pane.log()
        check(log == logof((2 + i) ** 2 for i in range(len(log) // 33)) and len(log) >= 4 * 33,
              'vt100: ENGINE.LOG holds %r' % log)
    finally:
        pane.close()
    pane = Pane(vantor, 80, 24, term='vt100')
    try:
        pane.expect(fixture('pc-start.txt')[:24], 'vt100: start-up again', cursor=(51, 14))
        pane.keys('F10')
        check(pane.status() == 0, 'vt100: F10, exit status %d' % pane.status())
        pane.expect([], 'vt100: the screen after F10', cursor=(0, 0))
    finally:
        pane.close()


# --- A calculator's report keyed in at start: Y(X) of a polynomial in
# Python's integers, its settings as the calculator reports them, and what
# the engine's rows show.

def poly(coefs, x):
    return sum(c * x ** i for i, c in enumerate(coefs))


def settings(coefs, x):
    """The backward differences at x, d1 .. d<order>, and T."""
    order = len(coefs) - 1
    ys = [poly(coefs, x - j) for j in range(order + 1)]
    d = [sum((-1) ** j * math.comb(k, j) * ys[j] for j in range(k + 1)) for k in range(order + 1)]
    return d[1:], d[0]


def reportof(coefs, x):
    d, t = settings(coefs, x)
    lines = ['d%d: %d' % (k, d[k - 1]) for k in range(len(d), 0, -1)] + [' T: %d' % t]
    return ('\n'.join(lines) + '\n').encode()


def runscreen(coefs, x, turns):
    """The PC layout in RUN mode after turns turns from the settings at x."""
    screen = fixture('pc-start.txt')
    marks(screen, PC, SET=False, RUN=True)
    d, t = settings(coefs, x + turns)
    for k, v in enumerate(d, 1):
        overlay(screen, 21, 7 + 7 - k, '%031d' % (v % 10 ** 31))
    overlay(screen, 21, 14, '%031d' % (t % 10 ** 31))
    overlay(screen, 39, 20, '%d' % turns)
    return screen


def tabulates(pane, coefs, x, turns, logname, what):
    """The engine shows the settings in RUN mode at turn 0; F7 and turns
    F5 log Y(X) .. Y(X + turns) modulo 10^31 into logname, line by line."""
    pane.expect(runscreen(coefs, x, 0), what + ': the report keyed in', cursor=(51, 14))
    pane.keys('F7')
    pane.wait(lambda: os.path.exists(pane.path(logname)), what + ': ' + logname)
    for n in range(1, turns + 1):
        pane.keys('F5')
        if n in (1, turns):
            screen = runscreen(coefs, x, n)
            marks(screen, PC, LOG=True)
            pane.expect(screen, what + ': turn %d' % n, cursor=(51, 14))
    pane.keys('F10')
    check(pane.status() == 0, what + ': exit status %d' % pane.status())
    pane.restored()
    got = pane.log(logname).split(b'\r\n')
    want = [b'%031d' % (poly(coefs, x + i) % 10 ** 31) for i in range(turns + 1)] + [b'']
    for i, (g, w) in enumerate(zip(got, want)):
        check(g == w, '%s: %s line %d is %r, Y(X + %d) mod 10^31 is %r' % (what, logname, i, g, i, w))
    check(len(got) == len(want), '%s: %s has %d lines, not %d' % (what, logname, len(got) - 1, turns + 1))
    check(logname == 'ENGINE.LOG' or not os.path.exists(pane.path('ENGINE.LOG')), what + ': ENGINE.LOG written too')


def calculator(vantor):
    """The calculator's report for these answers, from vantorset beside the
    engine: with --exact where it has that option, else as printed."""
    vantorset = os.path.join(os.path.dirname(os.path.abspath(vantor)), 'vantorset')
    if not os.path.exists(vantorset):
        raise testkit.Skip('no vantorset beside ' + vantor)
    helptext = subprocess.run([vantorset, '--help'], capture_output=True, text=True).stdout
    exact = ['--exact'] if '--exact' in helptext else []
    return lambda answers: subprocess.run([vantorset] + exact, input=answers.encode(), capture_output=True,
                                          check=True, timeout=TIMEOUT).stdout, bool(exact)


def settingsfile(vantor):
    """vantorset's report of random polynomials of every order from 2 to 7
    (past 10^31 from order 3 where it has --exact, else within the doubles'
    exact range) in a file for --settings, the log named by --log: the rows in
    RUN mode at turn 0, then F7 and twelve turns tabulate Y modulo 10^31."""
    report, exact = calculator(vantor)
    rng = random.Random(33)
    for order in range(2, 8):
        # The calculator takes 32-bit answers: within them, order 2 stays
        # below 10^29, every higher order passes 10^31.
        big = min(10 ** (5 + 20 // order), 2 ** 31 - 1) if exact else 9
        coefs = [rng.randint(-big, big) for _ in range(order + 1)]
        far = min(10 ** (32 // order), 2 ** 31 - 1)
        x = rng.randint(-far, far) if exact else rng.randint(-20, 20)
        answers = ' '.join(str(v) for v in [order] + coefs + [x]) + '\n'
        got = report(answers)
        said = re.findall(rb'^ *(d[1-7]|T): (-?[0-9]+)$', got, re.M)
        d, t = settings(coefs, x)
        want = [(b'd%d' % k, d[k - 1] % 10 ** 31) for k in range(order, 0, -1)] + [(b'T', t % 10 ** 31)]
        check([(k, int(v) % 10 ** 31) for k, v in said] == want,
              'the calculator reports %r for %s' % (got, answers))
        pane = Pane(vantor, 80, 25, files={'s.txt': got},
                    wrapper=WRAPPER.replace('"$VANTOR"', '"$VANTOR" --settings s.txt --log table.log'))
        try:
            tabulates(pane, coefs, x, 12, 'table.log', 'order %d from X = %d' % (order, x))
        finally:
            pane.close()


def settingsstdin(vantor):
    """A report on standard input (--settings -) with values far past
    10^31, negative ones among them, the keys from the terminal: the rows
    hold the values modulo 10^31 and tabulate Y modulo 10^31."""
    coefs = [-7 * 10 ** 33, 3, -11 ** 20, 5, -10 ** 12, 17, -2 ** 60, 987654321]
    x = 10 ** 6 + 3
    check(max(abs(v) for v in settings(coefs, x)[0]) > 10 ** 40, 'the settings are not past 10^31')
    pane = Pane(vantor, 80, 25, files={'s.txt': reportof(coefs, x)},
                wrapper=WRAPPER.replace('bash -c', 'bash -c < s.txt').replace('"$VANTOR"',
                                                                              '"$VANTOR" --settings -'))
    try:
        tabulates(pane, coefs, x, 9, 'ENGINE.LOG', 'standard input')
    finally:
        pane.close()


def settingsrefused(vantor):
    """A report that cannot be read or holds none: one line on standard
    error and status 2, nothing sent to the terminal, no log."""
    work = tempfile.mkdtemp(prefix='vantor-e2e-')
    cases = [(['--settings', 'missing.txt'], 'vantor: cannot read missing.txt: No such file or directory'),
             (['--settings', '.'], 'vantor: cannot read .: Is a directory'),
             (['--settings', 'none.txt'], 'vantor: none.txt: no report of the calculator in it (its d<n>: and '
              'T: lines)'),
             (['--settings', 'bad.txt', '--log', 'table.log'], 'vantor: bad.txt: line 2: the value of d1 is not '
              'a whole number'),
             (['--settings', '-'], 'vantor: standard input: the report has no T: line')]
    files = {'none.txt': b'Y=X^2+0\n', 'bad.txt': b'd2: 2\nd1: 0x13\n T: 100\n', 'in.txt': b'd2: 2\nd1: 3\n'}
    master, slave = os.openpty()
    try:
        for name, data in files.items():
            with open(os.path.join(work, name), 'wb') as f:
                f.write(data)
        for args, said in cases:
            with open(os.path.join(work, 'in.txt'), 'rb') as stdin:
                r = subprocess.run([vantor] + args, stdin=stdin if '-' in args else slave, stdout=slave,
                                   stderr=subprocess.PIPE, cwd=work, env=dict(os.environ, TERM='xterm'),
                                   timeout=TIMEOUT)
            check((r.returncode, r.stderr.decode()) == (2, said + '\n'),
                  '%s: status %d, standard error %r' % (args, r.returncode, r.stderr))
        sent = unread(master)
        check(not sent, 'refused reports: %r sent to the terminal' % sent)
        check(sorted(os.listdir(work)) == sorted(files), 'files left: %s' % os.listdir(work))
    finally:
        os.close(master)
        os.close(slave)
        shutil.rmtree(work, ignore_errors=True)


def families():
    return {'term-' + name: (lambda vantor, name=name: family(vantor, name)) for name in FAMILIES}


SCENARIOS = {f.__name__: f for f in (pc, palmtop, keys, signals, small, resize, resizerun, narrow, mouse,
                                      typeahead, burst, tidyexit, pc24, refusals, vt100, settingsfile,
                                      settingsstdin, settingsrefused)}
SCENARIOS.update(families())


if __name__ == '__main__':
    testkit.main(SCENARIOS, 'e2e.py VANTOR SCENARIO', 2, 1)
