#!/usr/bin/python3
"""VANTSET.COM on an emulated 8086 (tests/dos/pc8086.py), which stops on the
first instruction that an 8088 lacks and on every coprocessor instruction,
under the palmtop's DOS 3.22.

    emu8086.py VANTSET.COM X87MODEL COUNT DIALOGUEDIR...

Every dialogue DIR/NAME.in of each DIALOGUEDIR: standard output must equal NAME.out with each
line ending in CR LF, standard error NAME.err (or be empty where there is
none), and the exit status be the one in NAME.status, or 0. Then COUNT of
the x87 model's random polynomials beyond 2^53: each report must be the
model's, the exit status 0. Every run must end without a fault.

Exits 77 when unicorn or capstone cannot be imported.
"""
import glob
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dos"))
try:
    import pc8086
except ImportError as e:
    print("the emulated 8086 needs python3-unicorn and python3-capstone: %s" % e)
    sys.exit(77)


def run(program, stdin):
    m = pc8086.Machine(program, screen="palmtop", stdin=stdin)
    m.run()
    return m


def text(path, default=b""):
    return open(path, "rb").read() if os.path.exists(path) else default


def dialogues(program, folders):
    bases = sorted(p[:-3] for folder in folders for p in glob.glob(os.path.join(folder, "*.in")))
    failed = 0
    for base in bases:
        name = os.path.basename(base)
        m = run(program, text(base + ".in"))
        out = bytes(m.stdout)
        want = (text(base + ".out"), text(base + ".err"),
                int(text(base + ".status", b"0")), None)
        got = (out.replace(b"\r", b""), bytes(m.stderr).replace(b"\r", b""), m.status, m.fault)
        problems = ["%s differs\n--- expected\n%r\n--- got\n%r" % (what, w, g)
                    for what, w, g in zip(("standard output", "standard error", "exit status",
                                           "fault"), want, got) if w != g]
        if out.count(b"\n") != out.count(b"\r\n"):
            problems.append("a line of standard output does not end in CR LF")
        if problems:
            failed += 1
            print("%s: %s" % (name, "\n".join(problems)))
    print("VANTSET.COM on an emulated 8086: %d of %d dialogues as expected"
          % (len(bases) - failed, len(bases)))
    return failed


def models(program, model, count):
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([model, "8086", str(count), work], check=True)
        names = sorted(glob.glob(os.path.join(work, "P*.IN")))
        for name in names:
            given = open(name, "rb").read()
            m = run(program, given)
            report = [line for line in bytes(m.stdout).decode().replace("\r", "").split("\n")
                      if line.startswith(("d", " T: "))]
            want = open(name[:-3] + ".EXP").read().splitlines()
            err, wanterr = bytes(m.stderr).replace(b"\r", b""), text(name[:-3] + ".ERR")
            if report != want or err != wanterr or m.status != 0 or m.fault:
                failed += 1
                print("answers %s: exit status %s, fault %s, report and standard error"
                      " (expected, then got):\n%s\n%r\n%s\n%r"
                      % (given.decode().strip(), m.status, m.fault, "\n".join(want), wanterr,
                         "\n".join(report), err))
    print("VANTSET.COM on an emulated 8086: %d of %d of the model's reports as it computes them"
          % (len(names) - failed, len(names)))
    return failed


def main():
    program = open(sys.argv[1], "rb").read()
    failed = dialogues(program, sys.argv[4:]) + models(program, sys.argv[2], int(sys.argv[3]))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
