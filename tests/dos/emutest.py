#!/usr/bin/python3
"""Runs VANTOR.COM on an emulated 8086 (pc8086.py) with the palmtop's BIOS
(40x16, DOS 3.22) and a PC's (80x25), and checks in both layouts: every
instruction is one an 8088 has, the screens cell by cell against the engine
tests' expected screens, the cursor, ENGINE.LOG's bytes and that each line
was committed to the disk before the engine asked for the next key, the log
errors, and the quit screen with exit status 0.

    emutest.py CASE --vantor VANTOR.COM --screens DIR

CASE is a layout's name (palmtop, pc), 'logfaults', 'settings' (/S and /L),
or 'checker', which runs
small programs of its own through the emulator to show that it catches the
instructions an 8088 lacks. Exits 0 when every check holds, 1 when one
fails, 77 when the emulator's modules or VANTOR.COM are missing (skipped)."""

import argparse
import os
import sys

from enginetest import EXTENDED, LAYOUTS, Checks, Screen, expected, keyin, park, settings, squares

SKIP = 77

try:
    import pc8086
except ImportError as e:
    pc8086 = None
    MISSING = str(e)

# The emulated screens' layout names in the engine tests.
LAYOUT = {'palmtop': 'hp', 'pc': 'pc'}
STARTATTR = 0x2A  # the attribute under the cursor at start


def keybytes(items):
    """Standard input for the engine: key names as DOS function 08h hands
    them out (0 and a second code), strings typed as they stand. Returns the
    bytes and, for each 'snap' among the items, the input position before
    which the screen is kept."""
    data, snaps = bytearray(), []
    for item in items:
        if item == 'snap':
            snaps.append(len(data))
        elif item in EXTENDED:
            data += bytes([0, EXTENDED[item]])
        else:
            data += item.encode('cp437')
    return bytes(data), snaps


def whole(machine, screen):
    """An emulated screen as an 80x25 Screen: a 40x16 screen in the top left
    of a blank page of attribute 07h, as the fixtures keep it."""
    chars, attrs = screen
    v = machine.video
    out = Screen(bytearray(b' ' * 2000), bytearray([7] * 2000))
    for line in range(v.lines):
        out.chars[80 * line:80 * line + v.columns] = chars[v.columns * line:v.columns * (line + 1)]
        out.attrs[80 * line:80 * line + v.columns] = attrs[v.columns * line:v.columns * (line + 1)]
    return out


class Emulated:
    """One run of VANTOR.COM on the emulated PC."""

    def __init__(self, args, shape, items, **options):
        with open(args.vantor, 'rb') as f:
            program = f.read()
        data, snaps = keybytes(items)
        self.m = pc8086.Machine(program, screen=shape, stdin=data, snaps=snaps, **options)
        # The program starts with the cursor on a cell of its own colour.
        self.m.cursor = (10, 5)
        self.m.video.put(10, 5, attr=STARTATTR)
        self.m.run()
        print('%s: %d instructions, %d BIOS and DOS calls' % (
            shape, self.m.executed, len(self.m.calls)))

    def screens(self):
        return [(whole(self.m, s), at) for s, at in self.m.snapshots]


def ran(check, run, snaps, ended=True):
    """The run took only 8088 instructions and either ended with status 0
    (ended) or was cut off when its input ran out."""
    m = run.m
    if ended:
        check.that(m.fault is None, 'the run failed: %s' % m.fault)
        check.equal(m.status, 0, 'exit status')
    else:
        check.that(m.fault and 'after the last byte' in m.fault,
                   'the run was not cut off at the end of its input: %s' % (m.fault or m.status))
    return check.equal(len(m.snapshots), snaps, 'snapshots')


def screen(check, got, want, cursor, what):
    shown, at = got
    diff = want.differences(shown)
    check.that(not diff, '%s: %d cells differ\n%s' % (what, len(diff), '\n'.join(diff[:10])))
    check.equal(at, cursor, what + ', cursor')


def quitscreen(check, run):
    m = run.m
    chars, attrs = m.screen()
    cells = m.video.columns * m.video.lines
    check.equal(bytes(chars), b' ' * cells, 'quit screen, characters')
    check.equal(bytes(attrs), bytes([STARTATTR]) * cells, 'quit screen, attributes')
    check.equal(m.cursor, (0, 0), 'quit screen, cursor')


def log(check, got, values, before=b''):
    want = before + b''.join(b'%031d\r\n' % (v % 10 ** 31) for v in values)
    check.equal(bytes(got), want, 'ENGINE.LOG')


def case_layout(args, check, screens, shape):
    """Start-up, keying in Y = X^2 from X = 10, the menu after each flag's
    change, three logged turns onto an existing log, continuous running for
    three turns stopped by a key that does nothing else, and quit."""
    lay = LAYOUT[shape]
    base = screens[lay]
    keys, (row, place) = keyin(squares(10, 0))
    before = b'%031d\r\n' % 7
    items = (['snap'] + keys + ['snap', 'F8', 'snap', 'F8', 'F4', 'snap', 'F4', 'F4', 'F7', 'F5',
                                'F5', 'F5', 'snap', 'SF5', 'x', 'snap', 'F10'])
    data, _ = keybytes(items)
    # The key after Shift+F5 waits for three key-waiting tests: three turns.
    run = Emulated(args, shape, items, files={'ENGINE.LOG': before},
                   holds={data.index(b'x'): 3})
    if not ran(check, run, 6):
        return run
    got = run.screens()
    screen(check, got[0], base, park(lay), 'start-up screen')
    screen(check, got[1], expected(base, lay, squares(10, 0)), park(lay, row, place),
           'after keying in')
    screen(check, got[2], expected(base, lay, squares(10, 0), bellon=0), park(lay, row, place),
           'after F8, bell off')
    screen(check, got[3], expected(base, lay, squares(10, 0), setmode=0), park(lay),
           'after F8 and F4: bell on, RUN mode')
    screen(check, got[4], expected(base, lay, squares(10, 3), turns=3, setmode=0, logon=1),
           park(lay), 'after three logged turns')
    screen(check, got[5], expected(base, lay, squares(10, 6), turns=6, setmode=0, logon=1),
           park(lay), 'after three turns of continuous running')
    log(check, run.m.files.get('ENGINE.LOG', b''), [(10 + k) ** 2 for k in range(7)], before)
    check.equal(run.m.polls, 4, 'key-waiting tests (one before every turn)')
    check.equal(run.m.bells, 0, 'bells')
    quitscreen(check, run)
    return run


def case_palmtop(args, check, screens):
    return case_layout(args, check, screens, 'palmtop')


def case_pc(args, check, screens):
    return case_layout(args, check, screens, 'pc')


def case_logfaults(args, check, screens):
    """On the palmtop: a log cut off by a power cut (the input ends with
    the log open) holds every line on the disk; ENGINE.LOG that cannot be
    opened (read-only, or a directory) shows the message and keeps the log
    off; a full disk shows the write message, switches the log off and
    later turns log nothing."""
    lay = LAYOUT['palmtop']
    base = screens[lay]
    keys, _ = keyin(squares(10, 0))
    run = Emulated(args, 'palmtop', keys + ['F4', 'F7', 'F5', 'F5'])
    if ran(check, run, 0, ended=False):
        m = run.m
        log(check, m.files.get('ENGINE.LOG', b''), [100, 121, 144])
        check.equal(m.committed.get('ENGINE.LOG'), m.files.get('ENGINE.LOG'),
                    'ENGINE.LOG as committed to the disk')
        screen(check, (whole(m, m.screen()), m.cursor),
               expected(base, lay, squares(10, 2), turns=2, setmode=0, logon=1), park(lay),
               'after two logged turns')

    message = 'Could not open file ENGINE.LOG!'
    for what, options in (('read-only', dict(files={'ENGINE.LOG': b'x'}, readonly=['ENGINE.LOG'])),
                          ('a directory', dict(directories=['ENGINE.LOG']))):
        run = Emulated(args, 'palmtop', ['F7', 'F4', 'F5', 'snap', 'F10'], **options)
        if ran(check, run, 1):
            screen(check, run.screens()[0],
                   expected(base, lay, turns=1, setmode=0, message=message), park(lay),
                   'ENGINE.LOG %s: after F7 and a turn' % what)
            check.equal(run.m.files.get('ENGINE.LOG'), options.get('files', {}).get('ENGINE.LOG'),
                        'ENGINE.LOG %s' % what)

    run = Emulated(args, 'palmtop', keys + ['F4', 'F7', 'F5', 'F5', 'snap', 'F10'], diskfull=True)
    if ran(check, run, 1):
        screen(check, run.screens()[0],
               expected(base, lay, squares(10, 2), turns=2, setmode=0,
                        message='Could not write file ENGINE.LOG!'), park(lay),
               'after a line the full disk did not take')
        check.equal(bytes(run.m.files.get('ENGINE.LOG', b'')), b'', 'ENGINE.LOG on the full disk')
    return run


# A polynomial of order 7 whose settings are far past 10^31, negative ones
# among them, from X = 1000003.
BIG = [-7 * 10 ** 33, 3, -11 ** 20, 5, -10 ** 12, 17, -2 ** 60, 987654321]


def bigpoly(x):
    return sum(c * x ** i for i, c in enumerate(BIG))


def reportof(rows):
    """The calculator's report of the rows, as VANTSET.COM writes it to a
    file: d7 .. d1 and T in CR LF lines."""
    lines = ['d%d: %d' % (7 - r, rows[r]) for r in range(7)] + [' T: %d' % rows[7]]
    return ('\r\n'.join(lines) + '\r\n').encode()


def case_settings(args, check, screens):
    """/S FILE keys a report in at start and /L FILE names the log, in both
    layouts (/s in small letters on the PC): the rows modulo 10^31 in RUN
    mode at turn 0, then F7 and five turns log Y modulo 10^31 into the named
    file, each line committed, no ENGINE.LOG. A command line not understood
    or a report that cannot be read or holds none: one line on standard
    error, status 2, and not one video request."""
    x, turns = 1000003, 5
    for shape, tail in (('palmtop', b' /S S.TXT /L TABLE.LOG'), ('pc', b'/l table.log  /s s.txt')):
        lay = LAYOUT[shape]
        keys = ['snap', 'F7'] + ['F5'] * turns + ['snap', 'F10']
        run = Emulated(args, shape, keys, files={'S.TXT': reportof(settings(bigpoly, x))}, tail=tail)
        if not ran(check, run, 2):
            continue
        m = run.m
        screen(check, run.screens()[0], expected(screens[lay], lay, settings(bigpoly, x), setmode=0), park(lay),
               '%s: the report keyed in' % shape)
        screen(check, run.screens()[1],
               expected(screens[lay], lay, settings(bigpoly, x + turns), turns=turns, setmode=0, logon=1),
               park(lay), '%s: after %d turns' % (shape, turns))
        log(check, m.files.get('TABLE.LOG', b''), [bigpoly(x + i) for i in range(turns + 1)])
        check.equal(m.committed.get('TABLE.LOG'), m.files.get('TABLE.LOG'), 'TABLE.LOG as committed')
        check.that('ENGINE.LOG' not in m.files, '%s: ENGINE.LOG written' % shape)
        quitscreen(check, run)

    usage = b'Usage: VANTOR [/S FILE] [/L FILE]\r\n'
    files = {'BAD.TXT': b'd2: 2\r\nd1: 19h\r\n T: 100\r\n', 'EMPTY.TXT': b'', 'HALF.TXT': b'd2: 2\r\n\x1a T: 4'}
    for tail, said in ((b' /S NONE.TXT', b'VANTOR: cannot read NONE.TXT\r\n'),
                       (b' /S BAD.TXT', b'VANTOR: BAD.TXT: line 2: the value of d1 is not a whole number\r\n'),
                       (b' /S EMPTY.TXT', b'VANTOR: EMPTY.TXT: no report of the calculator in it '
                        b'(its d<n>: and T: lines)\r\n'),
                       (b' /S HALF.TXT', b'VANTOR: HALF.TXT: the report has no T: line\r\n'),
                       (b' /X', b'VANTOR: not understood: /X\r\n' + usage),
                       (b' /S', b'VANTOR: a file name must follow /S\r\n' + usage),
                       (b' S.TXT', b'VANTOR: not understood: S.TXT\r\n' + usage)):
        m = pc8086.Machine(open(args.vantor, 'rb').read(), screen='palmtop', files=files, tail=tail).run()
        what = tail.decode()
        check.equal((m.fault, m.status, bytes(m.stderr), bytes(m.stdout)), (None, 2, said, b''), what)
        check.equal([c for c in m.calls if c[0] == 0x10], [], '%s: video requests' % what)


# Small programs for the checker: each is 8086 code but for one instruction.
# The exit call: MOV AX,4C05h; INT 21h.
EXIT5 = bytes.fromhex('b8054ccd21')
CHECKER = [
    ('8086 code only', bytes.fromhex('31c040d1e0') + EXIT5, None, None),
    ('operand-size prefix', bytes.fromhex('6631c0') + EXIT5, 'xor eax, eax', '8088'),
    ('address-size prefix', bytes.fromhex('678b00') + EXIT5, 'mov ax', '8088'),
    ('FS prefix', bytes.fromhex('648b07') + EXIT5, 'fs:', '8088'),
    ('GS prefix', bytes.fromhex('658b07') + EXIT5, 'gs:', '8088'),
    ('two-byte opcode', bytes.fromhex('0fb6c0') + EXIT5, 'movzx', '8088'),
    ('segment prefix, then a 386 one', bytes.fromhex('2e0fb607') + EXIT5, 'movzx', '8088'),
    ('80186 ENTER', bytes.fromhex('c8020000') + EXIT5, 'enter', '8088'),
    ('80186 PUSH immediate', bytes.fromhex('6a01') + EXIT5, 'push', '8088'),
    ('80186 shift by immediate', bytes.fromhex('c1e003') + EXIT5, 'shl', '8088'),
    ('coprocessor', bytes.fromhex('d9e8') + EXIT5, 'fld1', 'coprocessor'),
    ('coprocessor wait', bytes.fromhex('9b') + EXIT5, 'wait', 'coprocessor'),
]


def case_checker(args, check, screens):
    """The emulator stops at the first instruction that an 8088 lacks, or
    at a coprocessor instruction, and names it; 8086 code runs to its end."""
    for what, code, name, kind in CHECKER:
        m = pc8086.Machine(code).run()
        if name is None:
            check.equal((m.fault, m.status), (None, 5), what)
        else:
            check.equal(m.status, None, '%s: exit status' % what)
            check.that(m.fault is not None and kind in m.fault and name in m.fault
                       and '1000:0100' in m.fault,
                       '%s: the fault should name %r at 1000:0100, got %r' % (what, name, m.fault))
    # And the palmtop's DOS 3.22 has no commit function.
    m = pc8086.Machine(bytes.fromhex('b468bb0500cd21') + EXIT5, screen='palmtop').run()
    check.that(m.fault is not None and 'function 68h' in m.fault,
               'DOS 3.22 served the commit call: %r' % m.fault)


CASES = {name[5:]: f for name, f in globals().items()
         if name.startswith('case_') and name != 'case_layout'}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('case', choices=sorted(CASES))
    parser.add_argument('--vantor', required=True)
    parser.add_argument('--screens', required=True)
    args = parser.parse_args()
    if pc8086 is None:
        print('skipped: the emulator needs %s (python3-unicorn, python3-capstone)' % MISSING)
        return SKIP
    if not os.path.exists(args.vantor):
        print('skipped: missing', args.vantor)
        return SKIP
    screens = {name: Screen.fixture(os.path.join(args.screens, lay['fixture']))
               for name, lay in LAYOUTS.items()}
    check = Checks()
    CASES[args.case](args, check, screens)
    for failure in check.failures:
        print('FAIL', failure)
    return 1 if check.failures else 0


if __name__ == '__main__':
    sys.exit(main())
