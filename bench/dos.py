#!/usr/bin/python3
"""What one turn of the DOS engine costs on the palmtop's processor.

    /usr/bin/python3 bench/dos.py [VANTOR.COM] [TURNS]

Runs VANTOR.COM (default build/dos/VANTOR.COM) on the emulated 8086 of
tests/dos/pc8086.py in each layout, keys in Y = X^2 and makes TURNS single
turns (F5, default 5). Prints the size of VANTOR.COM and, per turn: the
instructions the engine executes (the BIOS and DOS calls are stood in for
and execute none here; the busy wait of the tick pause, waitticks and
readticks, is counted apart), the BIOS and DOS calls it makes, and what the
instructions mean in time on the HP 95LX's 5.37 MHz V20, set against the
turn's seven pauses of two to three BIOS ticks; and what the start costs
with /S, a calculator's report of order 7 with values of 13 to 55 digits to
read, against the start without it. It asserts nothing.

The time is an estimate from a bus model: the V20, like the 8088, fetches
over an 8-bit bus at four clocks a byte, so an instruction costs at least
four clocks per byte of its own and per byte it reads or writes in memory
(stack included); a taken jump, a call or a return refills the queue (about
eight clocks more), and multiply, divide and shifts by CL add their own
execution time. Wait states and the time of the BIOS's own code are not in
it.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'dos'))

import pc8086  # noqa: E402
from capstone import Cs, CS_ARCH_X86, CS_MODE_16, CS_GRP_JUMP, CS_GRP_CALL, CS_GRP_RET  # noqa: E402
from capstone.x86 import X86_OP_MEM  # noqa: E402

CLOCK = 5.37e6
TICK = 65536 / 1193182  # seconds per BIOS tick, about 55 ms
PAUSES = 7
EXTENDED = {'F4': 62, 'F5': 63, 'F10': 68, 'UP': 72, 'LEFT': 75}

# Execution time beyond the bus model for the slow instructions, in clocks
# on the V20 (word forms, the middle of each range).
EXECUTE = {'mul': 25, 'imul': 30, 'div': 40, 'idiv': 45}


def symbols(mapfile):
    """The text symbols of ld86's map: a sorted list of (offset, name)."""
    out = []
    with open(mapfile) as f:
        for line in f:
            words = line.split()
            if len(words) >= 4 and words[2] == '0':
                out.append((int(words[3], 16), words[1]))
    return sorted(out)


def ranges(syms, names):
    """Linear address ranges of the named functions: from each to the next
    symbol."""
    base = pc8086.SEGMENT << 4
    out = []
    for i, (offset, name) in enumerate(syms):
        if name in names and i + 1 < len(syms):
            out.append((base + offset, base + syms[i + 1][0] - 1))
    return out


class Clocks:
    """Sums the bus model's clocks of every instruction executed outside the
    pause."""

    def __init__(self, machine, pause):
        self.m, self.pause = machine, pause
        self.cost, self.extra = {}, {}
        self.total = 0
        self.previous = None
        self.disassembler = Cs(CS_ARCH_X86, CS_MODE_16)
        self.disassembler.detail = True
        machine.uc.hook_add(pc8086.UC_HOOK_CODE, self.step)

    def model(self, address, size):
        code = bytes(self.m.uc.mem_read(address, size))
        insn = next(self.disassembler.disasm(code, address), None)
        if insn is None:
            return 4 * size, 0
        data = 0
        for op in insn.operands:
            if op.type == X86_OP_MEM:
                data += op.size * ((op.access & 1) + (op.access >> 1 & 1))
        name = insn.mnemonic
        if name.startswith('push') or name.startswith('pop'):
            data += 2
        groups = set(insn.groups)
        if CS_GRP_CALL in groups or CS_GRP_RET in groups:
            data += 2
        clocks = 4 * (size + data) + EXECUTE.get(name, 0)
        if name in ('shl', 'shr', 'sar', 'sal', 'rol', 'ror', 'rcl', 'rcr') and 'cl' in insn.op_str:
            clocks += 8
        # A taken jump, a call or a return refills the queue.
        branch = CS_GRP_JUMP in groups or CS_GRP_CALL in groups or CS_GRP_RET in groups
        return clocks, 8 if branch else 0

    def step(self, uc, address, size, user):
        if self.previous:
            at, length, extra = self.previous
            if address != at + length:
                self.total += extra
            self.previous = None
        if any(first <= address <= last for first, last in self.pause):
            return
        if address not in self.cost:
            self.cost[address], self.extra[address] = self.model(address, size)
        self.total += self.cost[address]
        self.previous = (address, size, self.extra[address])


def keys(items):
    out = bytearray()
    for item in items:
        out += bytes([0, EXTENDED[item]]) if item in EXTENDED else item.encode()
    return bytes(out)


def layout(program, pause, shape, turns):
    # Y = X^2 from X = 10: T 100, 1st difference 19, 2nd difference 2; then
    # RUN mode.
    typed = keys(['LEFT', 'LEFT', '100', 'UP', 'LEFT', '19', 'UP', '2', 'F4'])
    m = pc8086.Machine(program, screen=shape, stdin=typed + keys(['F5'] * turns + ['F10']),
                       watch=pause)
    clocks = Clocks(m, pause)
    marks = {}  # input position: (instructions, in the pause, clocks, calls) before its read

    original = m.readinput

    def readinput():
        marks[m.inpos] = (m.executed, m.watched, clocks.total, len(m.calls))
        return original()
    m.readinput = readinput
    m.run()
    if m.fault or m.status != 0:
        print('%s: the run failed: %s' % (shape, m.fault or 'status %s' % m.status))
        return
    # F5 comes as 0 and 63: a turn runs from the read of its second code to
    # the read of the next key.
    spans = []
    for k in range(turns):
        at = len(typed) + 2 * k
        spans.append(tuple(y - x for x, y in zip(marks[at + 1], marks[at + 2])))
    work = [s[0] - s[1] for s in spans]
    print('%s layout, %d turns:' % (shape, turns))
    print('  instructions per turn, without the pause: %s' % ', '.join(map(str, work)))
    print('  instructions in the pause loop (emulated clock): %s' % ', '.join(str(s[1]) for s in spans))
    print('  BIOS and DOS calls per turn: %s' % ', '.join(str(s[3]) for s in spans))
    average = sum(s[2] for s in spans) / len(spans)
    ms = 1000 * average / CLOCK
    low, high = PAUSES * 2 * TICK * 1000, PAUSES * 3 * TICK * 1000
    print('  estimated clocks per turn (bus model): %.0f, %.1f per instruction'
          % (average, average / (sum(work) / len(work))))
    print('  on a 5.37 MHz V20: %.1f ms of work per turn against %.0f to %.0f ms of pauses'
          ' (%.1f%% to %.1f%%)' % (ms, low, high, 100 * ms / high, 100 * ms / low))


def startup(program, tail, files):
    """Instructions and clocks from the start to the first key read, and
    the instructions that the reading of files took (DOS's calls are free
    here)."""
    m = pc8086.Machine(program, screen='palmtop', stdin=keys(['F10']), files=files, tail=tail)
    clocks = Clocks(m, [])
    seen = []
    original = m.readinput

    def readinput():
        seen.append((m.executed, clocks.total))
        return original()
    m.readinput = readinput
    m.run()
    if m.fault or m.status != 0 or not seen:
        print('start %r: the run failed: %s' % (tail, m.fault or 'status %s' % m.status))
        return None
    return seen[0]


def reportstart(program):
    # Y = -7 * 10^33 + 3X - 11^20 X^2 + 5X^3 - 10^12 X^4 + 17X^5 - 2^60 X^6
    # + 987654321 X^7 from X = 1000003, its settings as VANTSET prints them.
    coefs = [-7 * 10 ** 33, 3, -11 ** 20, 5, -10 ** 12, 17, -2 ** 60, 987654321]
    x = 1000003
    ys = [sum(c * (x - j) ** i for i, c in enumerate(coefs)) for j in range(8)]
    rows = []
    for order in range(8):
        rows.append(ys[0])
        ys = [ys[j] - ys[j + 1] for j in range(len(ys) - 1)]
    report = ''.join('d%d: %d\r\n' % (k, rows[k]) for k in range(7, 0, -1)) + ' T: %d\r\n' % rows[0]
    plain = startup(program, b'', {})
    given = startup(program, b' /S S.TXT', {'S.TXT': report.encode()})
    if plain and given:
        more, clocks = given[0] - plain[0], given[1] - plain[1]
        print('start with /S, a report of %d bytes: %d instructions more than without (%d), '
              '%.0f ms more on a 5.37 MHz V20' % (len(report), more, plain[0], 1000 * clocks / CLOCK))


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', 'build', 'dos', 'VANTOR.COM')
    turns = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    with open(path, 'rb') as f:
        program = f.read()
    mapfile = os.path.splitext(path)[0] + '.map'
    pause = ranges(symbols(mapfile), {'_waitticks', '_readticks'}) if os.path.exists(mapfile) else []
    if len(pause) != 2:
        print('no map beside %s: the pause loop is counted with the work' % path)
    print('VANTOR.COM: %d bytes' % len(program))
    for shape in ('palmtop', 'pc'):
        layout(program, pause, shape, turns)
    reportstart(program)
    return 0


if __name__ == '__main__':
    sys.exit(main())
