#!/usr/bin/python3
"""What one report of the DOS calculator costs on the palmtop's processor.

    /usr/bin/python3 bench/vantset.py [VANTSET.COM]

Runs VANTSET.COM (default build/dos/VANTSET.COM) on the emulated 8086 of
tests/dos/pc8086.py for a few polynomials of order 7, small and at the
32-bit limits, each with the report in doubles and with the exact one (/X).
Prints the size of VANTSET.COM and, per polynomial, the
instructions of the whole run and of the computation and report alone (the
run less the same dialogue ended just before X is given), with what they
mean in time on the HP 95LX's 5.37 MHz V20 by bench/dos.py's bus model.
It asserts nothing.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'dos'))

import pc8086  # noqa: E402
from dos import CLOCK, Clocks  # noqa: E402

CASES = [
    ('Y = X^7 from X = 7', '7 0 0 0 0 0 0 0 1', '7'),
    ('Y = X^7 + ... + X + 1 from X = 1000', '7 1 1 1 1 1 1 1 1', '1000'),
    ('every coefficient and X at 2147483647', '7' + ' 2147483647' * 8, '2147483647'),
    ('every coefficient and X at -2147483648', '7' + ' -2147483648' * 8, '-2147483648'),
]

# The report in doubles, and the exact one (/X).
REPORTS = [('in doubles', b''), ('exact (/X)', b' /X')]


def run(program, answers, tail=b''):
    m = pc8086.Machine(program, screen='palmtop', stdin=answers.encode())
    # The command line, as DOS puts it in the program segment prefix.
    m.uc.mem_write((pc8086.SEGMENT << 4) + 0x80, bytes([len(tail)]) + tail + b'\r')
    clocks = Clocks(m, [])
    m.run()
    return m, clocks.total


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', 'build', 'dos', 'VANTSET.COM')
    with open(path, 'rb') as f:
        program = f.read()
    print('VANTSET.COM: %d bytes' % len(program))
    for (name, polynomial, x), (report, tail) in [(case, kind) for kind in REPORTS for case in CASES]:
        whole, clocks = run(program, polynomial + '\n' + x + '\n', tail)
        dialogue, dialogueclocks = run(program, polynomial + '\n', tail)
        if whole.fault or whole.status != 0:
            print('%s: the run failed: %s' % (name, whole.fault or 'status %s' % whole.status))
            continue
        work = whole.executed - dialogue.executed
        workclocks = clocks - dialogueclocks
        print('%s, %s:' % (name, report))
        print('  instructions: %d for the whole run, %d of them computing and printing the report'
              % (whole.executed, work))
        print('  estimated clocks (bus model): %.0f, %.0f for the report; on a 5.37 MHz V20'
              ' %.2f s, %.2f s for the report' % (clocks, workclocks, clocks / CLOCK, workclocks / CLOCK))
    return 0


if __name__ == '__main__':
    sys.exit(main())
