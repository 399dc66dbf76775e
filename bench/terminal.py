#!/usr/bin/env python3
"""How much the POSIX engine costs in a terminal.

    python3 bench/terminal.py [VANTOR] [TURNS]

Runs VANTOR (default build/vantor) in a pseudo-terminal of 80x25 with
TERM=xterm-256color, keys in Y = X^2 from X = 2, and makes TURNS single
turns (F5, default 30). Prints the bytes the program writes to the terminal
at start-up and per turn, the CPU time per turn (the program sleeps in its
pauses, so they cost none), the wall time per turn against the nominal
seven pauses of 100 ms, and the peak memory. It asserts nothing.

Beside the engine, in the same kind of pseudo-terminal and turn for turn
with it, runs bench/floor.c (built here with cc): a bare program that per
key makes the seven pauses and eight short writes of a turn and nothing
else, the least a turn can cost. The engine's CPU per turn is printed as a
ratio to that floor.
"""
import curses
import fcntl
import os
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

QUIET = 0.35  # no output for this long: the program waits for a key
HERE = os.path.dirname(os.path.abspath(__file__))


class Terminal:
    def __init__(self, program, cols=80, lines=25):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack('HHHH', lines, cols, 0, 0))
        self.dir = tempfile.TemporaryDirectory(prefix='vantor-bench-')
        env = dict(os.environ, TERM='xterm-256color', LC_ALL='C.UTF-8')
        self.proc = subprocess.Popen([program], stdin=slave, stdout=slave, stderr=slave,
                                     cwd=self.dir.name, env=env, start_new_session=True)
        os.close(slave)

    def drain(self):
        """Reads until the program has been quiet for QUIET seconds; returns
        the bytes read and the time the last of them came."""
        got, last = 0, time.monotonic()
        while True:
            ready, _, _ = select.select([self.master], [], [], QUIET)
            if not ready:
                return got, last
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return got, last
            if not data:
                return got, last
            got += len(data)
            last = time.monotonic()

    def send(self, text):
        os.write(self.master, text)

    def cpu(self):
        """Nanoseconds the program has run on a processor so far."""
        with open('/proc/%d/schedstat' % self.proc.pid) as f:
            return int(f.read().split()[0])

    def peak(self):
        """The most memory the program has held resident, in KiB."""
        with open('/proc/%d/status' % self.proc.pid) as f:
            return int(next(l for l in f if l.startswith('VmHWM:')).split()[1])

    def finish(self):
        os.close(self.master)
        status = self.proc.wait()
        self.dir.cleanup()
        return status


def buildfloor(folder):
    """bench/floor.c compiled into folder; None without a C compiler."""
    cc = shutil.which('cc') or shutil.which('gcc')
    if not cc:
        return None
    floor = os.path.join(folder, 'floor')
    subprocess.run([cc, '-O2', '-o', floor, os.path.join(HERE, 'floor.c')], check=True)
    return floor


class Turns:
    """The bytes, wall time and CPU of the turns a terminal's program makes."""

    def __init__(self, term):
        self.term, self.sizes, self.walls, self.cpus = term, [], [], []

    def turn(self, key):
        cpu, sent = self.term.cpu(), time.monotonic()
        self.term.send(key)
        got, last = self.term.drain()
        self.sizes.append(got)
        self.walls.append((last - sent) * 1000)
        self.cpus.append((self.term.cpu() - cpu) / 1e6)

    def cpu(self):
        """Milliseconds of CPU per turn: the median turn, so that a turn that
        met a burst of load elsewhere on the machine does not count."""
        return statistics.median(self.cpus)


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build/vantor')
    turns = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    curses.setupterm('xterm-256color')
    key = {name: curses.tigetstr(name) for name in ('kf5', 'kf10', 'kcuu1')}

    term = Terminal(program)
    startup, _ = term.drain()
    # Y = X^2 at X = 2: 2nd difference 2, 1st difference 3, T = 4; then F5
    # leaves SET mode without a turn.
    term.send(b'4' + key['kcuu1'] + b'3' + key['kcuu1'] + b'2')
    term.drain()
    term.send(key['kf5'])
    term.drain()

    # The engine's turns and the floor's alternate, so that both meet the
    # same load on the machine.
    with tempfile.TemporaryDirectory(prefix='vantor-floor-') as folder:
        floorprogram = buildfloor(folder)
        floor = Terminal(floorprogram) if floorprogram else None
        engine, bare = Turns(term), Turns(floor) if floor else None
        for _ in range(turns):
            engine.turn(key['kf5'])
            if bare:
                bare.turn(key['kf5'])
        cpu = engine.cpu()
        peak = term.peak()
        if floor:
            floorcpu = bare.cpu()
            floor.finish()
    term.send(key['kf10'])
    term.drain()
    status = term.finish()

    sizes, walls = engine.sizes, engine.walls
    wall = statistics.mean(walls)
    print('vantor in an 80x25 pseudo-terminal (xterm-256color), Y = X^2, %d turns' % turns)
    print('start-up:            %d bytes' % startup)
    print('bytes per turn:      %.0f (min %d, max %d)' % (statistics.mean(sizes), min(sizes),
                                                         max(sizes)))
    print('CPU per turn:        %.3f ms (median turn; mean %.3f ms)' % (
        cpu, statistics.mean(engine.cpus)))
    if floor:
        print('floor CPU per turn:  %.3f ms (median turn; mean %.3f ms), %.0f bytes' % (
            floorcpu, statistics.mean(bare.cpus), statistics.mean(bare.sizes)))
        print('ratio to the floor:  %.2f' % (cpu / floorcpu))
    else:
        print('floor:               not measured (no C compiler)')
    print('wall per turn:       %.1f ms against 700 nominal (%+.1f%%), max %.1f ms' % (
        wall, (wall - 700) / 7, max(walls)))
    print('peak memory (RSS):   %d KiB' % peak)
    print('exit status:         %d' % status)


if __name__ == '__main__':
    main()
