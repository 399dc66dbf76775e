#!/usr/bin/env python3
"""Runs VANTOR.COM for real in DOSBox, driven by VTEST.COM, and checks what
it did: the text page cell by cell from snapshots, ENGINE.LOG byte by byte,
the bell, the keyboard polling of continuous running and the tick pause.

    enginetest.py CASE --vantor VANTOR.COM --vtest VTEST.COM --screens DIR

DIR holds the expected start-up screens of the engine tests (pc.screen,
hp95.screen).

Exits 0 when every check of the case holds, 1 when one fails, 77 when
DOSBox or one of the DOS programs is missing (the test is skipped)."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import testkit  # noqa: E402

SKIP = 77

# Second codes of the extended keys, as DOS function 08h hands them out
# after a first code 0.
EXTENDED = {'F%d' % n: 58 + n for n in range(1, 11)}
EXTENDED.update(SF5=88, UP=72, LEFT=75, RIGHT=77, DOWN=80)

MODULUS = 10 ** 31

# Where each layout puts its elements: the row grid, the counter, the
# message place; the menu is read from the fixture.
LAYOUTS = {
    'pc': dict(x=18, y=7, counter=(39, 20), message=(5, 22), fixture='pc.screen'),
    'hp': dict(x=3, y=4, counter=(24, 13), message=(0, 14), fixture='hp95.screen'),
}


def script(items):
    """VTEST's script: each item 3 bytes. Items are key names, strings of
    characters typed as they stand, 'snap', 'hp95', 'diskfull', ('wait', ticks),
    ('attr', attribute), and ('wrap', n) or ('midnight', n) to set the tick
    count n ticks before its low word wraps or before midnight."""
    out = bytearray()
    for item in items:
        if isinstance(item, tuple):
            op, n = item
            code, low, high = {'wait': (b'W', n & 255, n >> 8), 'attr': (b'A', n, 0),
                               'wrap': (b'T', n, ord('w')),
                               'midnight': (b'T', n, ord('m'))}[op]
            out += code + bytes([low, high])
        elif item == 'snap':
            out += b'S\0\0'
        elif item == 'hp95':
            out += b'H\0\0'
        elif item == 'diskfull':
            out += b'F\0\0'
        elif item in EXTENDED:
            out += b'K\0\0K' + bytes([EXTENDED[item], 0])
        else:
            for c in item.encode('cp437'):
                out += b'K' + bytes([c, 0])
    return bytes(out)


def keyin(values):
    """Keys that type the given row values ({row: integer}) in SET mode,
    starting from the cursor on T's units digit. A negative value is typed
    as its magnitude and then negated with F3. Returns the keys and where
    the operator cursor ends (row, place)."""
    keys, row, place = [], 7, 31
    for r in sorted(values, reverse=True):
        text = str(abs(values[r]))
        start = 32 - len(text)
        keys += ['UP'] * (row - r) + ['DOWN'] * (r - row)
        keys += ['LEFT'] * (place - start) + ['RIGHT'] * (start - place)
        keys.append(text)
        if values[r] < 0:
            keys.append('F3')
        row, place = r, 31
    return keys, (row, place)


def digits(value):
    """A row as the engine holds it: 31 digits, negatives as ten's
    complements."""
    return '%031d' % (value % MODULUS)


def squares(x, turns):
    """The rows of Y = X^2 tabulated from X: 2nd difference 2, 1st
    difference Y(X) - Y(X - 1), T = Y(X), after the given turns."""
    x += turns
    return {5: 2, 6: x * x - (x - 1) * (x - 1), 7: x * x}


def settings(f, x):
    """The rows for tabulating f from x: row r holds the backward difference
    of order 7 - r at x, row 7 (T) holds f(x)."""
    values = [f(x - j) for j in range(8)]
    rows = {}
    for order in range(8):
        rows[7 - order] = values[0]
        values = [values[j] - values[j + 1] for j in range(len(values) - 1)]
    return rows


class Screen:
    """One 80x25 text page: a character and an attribute per cell."""

    def __init__(self, chars, attrs):
        self.chars, self.attrs = chars, attrs

    @staticmethod
    def snapshot(data):
        return Screen(bytearray(data[0::2]), bytearray(data[1::2]))

    @staticmethod
    def fixture(path):
        """An expected screen as the engine's own tests keep them: 'attr
        LETTER HEX', 'fill LETTER' and 'cursor C L' lines, then the
        characters after 'text' (a line padded with spaces to 80 columns,
        lines left out blank) and, unless one attribute fills the screen,
        an attribute letter a cell after 'attrs'."""
        legend, fill, chars, attrs, into = {}, None, [], [], None
        with open(path, encoding='utf-8') as f:
            for line in f.read().splitlines():
                words = line.split()
                if into is None:
                    if words[:1] == ['attr']:
                        legend[words[1]] = int(words[2], 16)
                    elif words[:1] == ['fill']:
                        fill = words[1]
                    elif line == 'text':
                        into = chars
                elif into is chars and line == 'attrs':
                    into = attrs
                else:
                    into.append(line)
        assert len(chars) <= 25 and all(len(line) <= 80 for line in chars), path
        text = ''.join(line.ljust(80) for line in chars).ljust(2000)
        cells = ''.join(attrs) if attrs else fill * 2000
        assert len(cells) == 2000, path
        return Screen(bytearray(text.encode('cp437')), bytearray(legend[a] for a in cells))

    def copy(self):
        return Screen(bytearray(self.chars), bytearray(self.attrs))

    def text(self, column, line, s):
        i = 80 * line + column
        self.chars[i:i + len(s)] = s.encode('cp437')

    def read(self, column, line, n):
        i = 80 * line + column
        return self.chars[i:i + n].decode('cp437')

    def differences(self, other):
        """The cells that differ, as readable lines."""
        out = []
        for i in range(2000):
            a = (self.chars[i], self.attrs[i])
            b = (other.chars[i], other.attrs[i])
            if a != b:
                out.append('  (%d, %d): expected %r/%02X, got %r/%02X' % (
                    i % 80, i // 80, chr(a[0]), a[1], chr(b[0]), b[1]))
        return out


def expected(base, layout, rows=None, turns=0, setmode=1, logon=0, bellon=1,
             message=None):
    """The start-up screen of a layout with the given state drawn over it."""
    screen = base.copy()
    lay = LAYOUTS[layout]
    for r, value in (rows or {}).items():
        screen.text(lay['x'] + 3, lay['y'] + r, digits(value))
    screen.text(*lay['counter'], '%d     ' % turns if turns else '0      ')
    menu = testkit.Menu([base.read(0, y, 80) for y in range(25)])
    for flag, word in zip((setmode, not setmode, logon, bellon), ('SET', 'RUN', 'LOG', 'BELL')):
        screen.text(menu.marker(word), menu.line, '*' if flag else ' ')
    if message:
        screen.text(*lay['message'], message)
    return screen


def park(layout, row=7, place=31):
    """The screen cell of a digit place of a row."""
    lay = LAYOUTS[layout]
    return (lay['x'] + 2 + place, lay['y'] + row)


class Run:
    """One run of the engine in DOSBox under a script."""

    def __init__(self, args, items, machine='svga_s3', files=None, tail=b''):
        self.work = tempfile.mkdtemp(prefix='vantor-dos-')
        shutil.copy(args.vantor, os.path.join(self.work, 'VANTOR.COM'))
        shutil.copy(args.vtest, os.path.join(self.work, 'VTEST.COM'))
        with open(self.path('SCRIPT.BIN'), 'wb') as f:
            f.write(script(items))
        with open(self.path('RUN.BAT'), 'wb') as f:
            f.write(b'@echo off\r\nVTEST' + tail + b'\r\n')
        for name, content in (files or {}).items():
            if content is None:
                os.mkdir(self.path(name))
            else:
                with open(self.path(name), 'wb') as f:
                    f.write(content)
        self.dosbox(machine)
        self.parse()

    def path(self, name):
        return os.path.join(self.work, name)

    def dosbox(self, machine):
        home = os.path.join(self.work, 'home')
        os.mkdir(home)
        conf = os.path.join(home, 'dosbox.conf')
        with open(conf, 'w') as f:
            f.write('[sdl]\nfullscreen=false\n'
                    '[dosbox]\nmachine=%s\nmemsize=16\n'
                    '[cpu]\ncycles=max\n'
                    '[mixer]\nnosound=true\n'
                    '[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n'
                    '[sblaster]\nsbtype=none\n[gus]\ngus=false\n'
                    '[midi]\nmpu401=none\n' % machine)
        env = dict(os.environ, HOME=home, SDL_VIDEODRIVER='dummy',
                   SDL_AUDIODRIVER='dummy')
        # DOSBox's exit status is always 0: the results are in files. The
        # time-out only ends a run that hangs; a healthy one takes seconds.
        with open(os.path.join(home, 'dosbox.out'), 'wb') as out:
            self.timedout = False
            try:
                subprocess.run(
                    ['dosbox', '-conf', conf, '-c', 'mount c "%s"' % self.work,
                     '-c', 'c:', '-c', 'call RUN.BAT', '-c', 'exit'],
                    env=env, stdin=subprocess.DEVNULL, stdout=out,
                    stderr=subprocess.STDOUT, timeout=120)
            except subprocess.TimeoutExpired:
                self.timedout = True

    def parse(self):
        self.exit = None
        self.keys, self.snaps, self.logsizes = [], [], []
        self.polls = self.bells = None
        self.exhausted = False
        if not os.path.exists(self.path('RESULT.TXT')):
            return
        with open(self.path('RESULT.TXT'), 'rb') as f:
            lines = f.read().decode('ascii').split('\r\n')
        for line in lines:
            words = line.split()
            if not words:
                continue
            numbers = [int(w) for w in words[1:]]
            if words[0] == 'exit':
                self.exit = numbers[0]
            elif words[0] == 'exec':
                self.exit = 'DOS error %d on starting VANTOR.COM' % numbers[0]
            elif words[0] == 'key':
                self.keys.append(tuple(numbers))
            elif words[0] == 'snap':
                n, column, line_, mode, logsize = numbers
                if os.path.exists(self.path('SNAP%02d.BIN' % n)):
                    self.snaps.append((Screen.snapshot(self.file('SNAP%02d.BIN' % n)),
                                       (column, line_), mode))
                    self.logsizes.append(logsize)
            elif words[0] == 'polls':
                self.polls = numbers[0]
            elif words[0] == 'bells':
                self.bells = numbers[0]
            elif words[0] == 'exhausted':
                self.exhausted = True

    def file(self, name):
        with open(self.path(name), 'rb') as f:
            return f.read()

    def cleanup(self):
        shutil.rmtree(self.work, ignore_errors=True)


class Checks:
    def __init__(self):
        self.failures = []

    def that(self, ok, what):
        if not ok:
            self.failures.append(what)
        return ok

    def equal(self, got, want, what):
        return self.that(got == want, '%s: expected %r, got %r' % (what, want, got))

    def ran(self, run, snaps):
        """The engine started, took the whole script and ended with status 0
        after the given number of snapshots (the last one the quit screen)."""
        self.that(not run.timedout, 'DOSBox was stopped after 120 s: the engine hung')
        self.that(run.exit is not None, 'no result from VTEST.COM (DOSBox output in %s)'
                  % run.path('home/dosbox.out'))
        self.equal(run.exit, 0, 'exit status')
        self.that(not run.exhausted, 'the engine asked for more keys than the script has')
        return self.equal(len(run.snaps), snaps, 'snapshots')

    def screen(self, run, n, want, cursor, what):
        got, at, _ = run.snaps[n]
        diff = want.differences(got)
        self.that(not diff, '%s: %d cells differ\n%s' % (what, len(diff), '\n'.join(diff[:10])))
        self.equal(at, cursor, what + ', cursor')

    def quitscreen(self, run, attr):
        blank = Screen(bytearray(b' ' * 2000), bytearray([attr] * 2000))
        self.screen(run, len(run.snaps) - 1, blank, (0, 0), 'quit screen')

    def log(self, got, values, before=b''):
        want = before + b''.join(digits(v).encode() + b'\r\n' for v in values)
        self.equal(got, want, 'ENGINE.LOG')


def ticks(a, b):
    """Ticks from count a to count b; the BIOS count restarts at midnight."""
    return (b - a) % 0x1800B0


def turnticks(run, check, turns):
    """The ticks each F5 of a RUN-mode turn took, from the key to the next
    key request: seven pauses, each past the second tick after it began."""
    keys = run.keys
    spans = [ticks(keys[i][2], keys[i + 1][1]) for i in range(1, len(keys) - 1)
             if keys[i][0] == EXTENDED['F5'] and keys[i - 1][0] == 0]
    print('ticks per turn (F5):', spans)
    check.equal(len(spans), turns, 'turns timed')
    check.that(all(s >= 21 for s in spans), 'a turn took fewer than 7 x 3 ticks: %r' % spans)


def case_start(args, check, screens):
    """The PC layout at start-up, and the quit screen in the colours found
    under the cursor at start (VTEST gives that cell attribute 2Ah)."""
    run = Run(args, [('attr', 0x2A), 'snap', 'F10'])
    if check.ran(run, 2):
        check.screen(run, 0, screens['pc'], park('pc'), 'PC start-up screen')
        check.equal(run.snaps[0][2], 3, 'video mode')
        check.quitscreen(run, 0x2A)
        check.equal(run.bells, 0, 'bells')
    return run


def case_mono(args, check, screens):
    """On the monochrome adapter (mode 7) the picture goes to B000h."""
    run = Run(args, ['snap', 'F10'], machine='hercules')
    if check.ran(run, 2):
        check.equal(run.snaps[0][2], 7, 'video mode')
        check.screen(run, 0, screens['pc'], park('pc'), 'PC start-up screen in mode 7')
    return run


def case_palmtop(args, check, screens):
    """Answered as the palmtop, the engine draws the 40x16 layout in the top
    left of the text page and tabulates there."""
    keys, (row, place) = keyin(squares(10, 0))
    run = Run(args, ['hp95', 'snap'] + keys + ['snap', 'F4', 'F5', 'snap', 'F10'])
    if check.ran(run, 4):
        check.screen(run, 0, screens['hp'], park('hp'), 'palmtop start-up screen')
        check.screen(run, 1, expected(screens['hp'], 'hp', squares(10, 0)),
                     park('hp', row, place), 'palmtop screen after keying in')
        check.screen(run, 2, expected(screens['hp'], 'hp', squares(10, 1), turns=1, setmode=0),
                     park('hp'), 'palmtop screen after one turn')
        check.quitscreen(run, 0x07)
    return run


def case_tabulate(args, check, screens):
    """Y = X^2 keyed in at X = 10; turns step T to 121, 144 and 169, the log
    is switched on after the first turn, and an existing ENGINE.LOG keeps
    its lines. The tick count's low word wraps during the first turn."""
    keys, (row, place) = keyin(squares(10, 0))
    before = b'earlier line\r\n'
    run = Run(args, [('wrap', 8)] + keys +
              ['snap', 'F4', 'F5', 'snap', 'F7', 'F5', 'F5', 'snap', 'F10'],
              files={'ENGINE.LOG': before})
    if check.ran(run, 4):
        check.screen(run, 0, expected(screens['pc'], 'pc', squares(10, 0)),
                     park('pc', row, place), 'after keying in')
        check.screen(run, 1, expected(screens['pc'], 'pc', squares(10, 1), turns=1, setmode=0),
                     park('pc'), 'after one turn')
        check.screen(run, 2, expected(screens['pc'], 'pc', squares(10, 3), turns=3, setmode=0,
                                      logon=1), park('pc'), 'after three turns')
        check.log(run.file('ENGINE.LOG'), [121, 144, 169], before)
        # Each line reaches the file as it is written, not only at the end.
        check.equal(run.logsizes[:3], [len(before), len(before), len(before) + 3 * 33],
                    'bytes in ENGINE.LOG while the engine runs')
        check.equal(run.bells, 0, 'bells')
        turnticks(run, check, 3)
    return run


def case_carry(args, check, screens):
    """A carry out of the top place rings the bell through DOS while the
    bell is on, never while it is off; a refused F1 in RUN mode rings it
    either way. Negative values are logged as ten's complements. The first
    turn's pauses pass midnight, when the tick count restarts from 0."""
    keys, _ = keyin({6: -1, 7: 2})
    run = Run(args, [('midnight', 8)] + keys +
              ['F7', 'F4', 'F5', 'F8', 'F5', 'F5', 'F1', 'snap', 'F10'])
    if check.ran(run, 2):
        check.screen(run, 0, expected(screens['pc'], 'pc', {6: -1, 7: -1}, turns=3, setmode=0,
                                      logon=1, bellon=0), park('pc'), 'after three turns')
        check.log(run.file('ENGINE.LOG'), [2, 1, 0, -1])
        check.equal(run.bells, 2, 'bells (one carry with the bell on, one refusal)')
        turnticks(run, check, 3)
    return run


def case_polynomial(args, check, screens):
    """A polynomial of order 7 with mixed signs, all eight rows keyed in
    (negative ones negated with F3): every turn steps T exactly to the next
    value, modulo 10^31, as the log shows."""
    def f(x):
        return 3 * x ** 7 - 5 * x ** 6 + 2 * x ** 4 - 11 * x + 7
    x, turns = -1000, 5
    keys, (row, place) = keyin(settings(f, x))
    run = Run(args, keys + ['snap', 'F7', 'F4'] + ['F5'] * turns + ['snap', 'F10'])
    if check.ran(run, 3):
        check.screen(run, 0, expected(screens['pc'], 'pc', settings(f, x)),
                     park('pc', row, place), 'after keying in')
        check.screen(run, 1, expected(screens['pc'], 'pc', settings(f, x + turns),
                                      turns=turns, setmode=0, logon=1),
                     park('pc'), 'after the turns')
        check.log(run.file('ENGINE.LOG'), [f(x + k) for k in range(turns + 1)])
    return run


def case_running(args, check, screens):
    """Shift+F5 turns the engine until a key is waiting; that key (F10 here)
    is taken and does nothing else, so the engine is still there for the
    F10 that quits. A key typed right behind Shift+F5 stops the run before
    its first turn."""
    keys, _ = keyin(squares(10, 0))
    run = Run(args, keys + ['F4', 'SF5', 'x', 'snap', 'F7', 'SF5', ('wait', 60), 'F10', 'snap',
                            'F10'])
    if check.ran(run, 3):
        check.screen(run, 0, expected(screens['pc'], 'pc', squares(10, 0), setmode=0),
                     park('pc'), 'after a run stopped at once')
        screen = run.snaps[1][0]
        lay = LAYOUTS['pc']
        shown = screen.read(*lay['counter'], 6).split()
        if check.that(shown and shown[0].isdigit(), 'no turn count on screen: %r' % shown):
            turns = int(shown[0])
            print('turns made during 60 ticks of continuous running:', turns)
            check.that(turns >= 1, 'continuous running made no turn')
            check.screen(run, 1, expected(screens['pc'], 'pc', squares(10, turns), turns=turns,
                                          setmode=0, logon=1), park('pc'), 'after the run')
            check.log(run.file('ENGINE.LOG'), [(10 + k) ** 2 for k in range(turns + 1)])
            check.equal(run.logsizes[1], 33 * (turns + 1), 'bytes in ENGINE.LOG after the run')
            check.equal(run.polls, 1 + turns + 1, 'key-waiting tests (one before every turn)')
            # The run: from Shift+F5 to the request for the key after it,
            # each turn seven pauses and one more, each over two ticks.
            i = max(j for j, key in enumerate(run.keys) if key[0] == EXTENDED['SF5'])
            span = ticks(run.keys[i][2], run.keys[i + 1][1])
            print('ticks for %d turns of continuous running: %d' % (turns, span))
            check.that(span >= 24 * turns, 'continuous running took only %d ticks' % span)
    return run


def case_logerror(args, check, screens):
    """ENGINE.LOG that cannot be opened (a directory of that name): the
    message shows, the log stays off, and turns go on without it."""
    message = 'Could not open file ENGINE.LOG!'
    run = Run(args, ['F7', 'F4', 'F5', 'snap', 'F10'], files={'ENGINE.LOG': None})
    if check.ran(run, 2):
        check.screen(run, 0, expected(screens['pc'], 'pc', turns=1, setmode=0, message=message),
                     park('pc'), 'after the failed F7 and a turn')
        check.that(os.path.isdir(run.path('ENGINE.LOG')), 'ENGINE.LOG is no longer the directory')
    return run


def case_diskfull(args, check, screens):
    """A log line that the full disk does not take: the message shows, the
    log is closed and switched off, and later turns log nothing."""
    keys, _ = keyin(squares(10, 0))
    run = Run(args, keys + ['F4', 'F7', 'F5', 'diskfull', 'F5', 'F5', 'snap', 'F10'])
    if check.ran(run, 2):
        check.screen(run, 0, expected(screens['pc'], 'pc', squares(10, 3), turns=3, setmode=0,
                                      message='Could not write file ENGINE.LOG!'),
                     park('pc'), 'after the failed write')
        check.log(run.file('ENGINE.LOG'), [100, 121])
    return run


def case_settings(args, check, screens):
    """VANTOR /S FILE /L FILE under DOS's own command line: a report of
    order 7 with negative values and values past 10^31 keyed in at start,
    RUN mode at turn 0; F7 and five turns log Y modulo 10^31 into the named
    file, and no ENGINE.LOG. A report that cannot be read: exit status 2
    and the screen untouched."""
    def f(x):
        return -7 * 10 ** 33 + 3 * x - 11 ** 20 * x ** 2 + 5 * x ** 3 - 10 ** 12 * x ** 4 + 17 * x ** 5 \
            - 2 ** 60 * x ** 6 + 987654321 * x ** 7
    x, turns = 1000003, 5
    rows = settings(f, x)
    report = ''.join('d%d: %d\r\n' % (7 - r, rows[r]) for r in range(7)) + ' T: %d\r\n' % rows[7]
    run = Run(args, ['snap', 'F7'] + ['F5'] * turns + ['snap', 'F10'], files={'S.TXT': report.encode()},
              tail=b' /S S.TXT /L TABLE.LOG')
    if check.ran(run, 3):
        check.screen(run, 0, expected(screens['pc'], 'pc', rows, setmode=0), park('pc'),
                     'the report keyed in')
        check.screen(run, 1, expected(screens['pc'], 'pc', settings(f, x + turns), turns=turns,
                                      setmode=0, logon=1), park('pc'), 'after the turns')
        check.log(run.file('TABLE.LOG'), [f(x + k) for k in range(turns + 1)])
        check.that(not os.path.exists(run.path('ENGINE.LOG')), 'ENGINE.LOG written')
    run.cleanup()
    run = Run(args, [('attr', 0x2A), 'snap', 'F10'], tail=b' /S NONE.TXT')
    check.equal(run.exit, 2, 'a missing report: exit status')
    check.equal(len(run.snaps), 1, 'a missing report: snapshots')
    if run.snaps:
        got = run.snaps[0][0]
        check.that(b'VANTOR: cannot read NONE.TXT' in bytes(got.chars),
                   'a missing report: the line on the screen')
        check.that(b'Turns:' not in bytes(got.chars), 'a missing report: the engine drawn')
    return run


CASES = {name[5:]: f for name, f in globals().items() if name.startswith('case_')}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('case', choices=sorted(CASES))
    parser.add_argument('--vantor', required=True)
    parser.add_argument('--vtest', required=True)
    parser.add_argument('--screens', required=True)
    parser.add_argument('--keep', action='store_true', help='keep the run folder')
    args = parser.parse_args()
    missing = [p for p in (args.vantor, args.vtest) if not os.path.exists(p)]
    if shutil.which('dosbox') is None or missing:
        print('skipped: missing', ', '.join(missing) if missing else 'dosbox')
        return SKIP
    screens = {name: Screen.fixture(os.path.join(args.screens, lay['fixture']))
               for name, lay in LAYOUTS.items()}
    check = Checks()
    run = CASES[args.case](args, check, screens)
    for failure in check.failures:
        print('FAIL', failure)
    if args.keep or check.failures:
        print('run folder:', run.work)
    else:
        run.cleanup()
    return 1 if check.failures else 0


if __name__ == '__main__':
    sys.exit(main())
