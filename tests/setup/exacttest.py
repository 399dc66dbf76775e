#!/usr/bin/env python3
"""The calculator's exact report against differences worked out here in
Python's integers, on random polynomials of every order from 2 to 7, most
with values far past 10^31 (an order 2 polynomial cannot pass 10^29 with
32-bit answers; its values still pass 2^53), some negative, some small.

    exacttest.py host COMMAND      COMMAND --exact, or COMMAND /X where the
                                   command ends in "dos" (the DOS source on
                                   the host)
    exacttest.py wine EXE          wine EXE --exact, in a fresh Wine prefix
    exacttest.py 8086 COM          COM /X on the emulated 8086 (palmtop DOS)

Each report must hold, after the starting-value prompt, the true settings
where they fit in 31 digits, and elsewhere their sign and their last 31
digits, which is what the engine must hold; standard error must be the
notes on the settings longer than 31 digits, and nothing else; the status
0. An argument not understood must be named, with the usage line, status 2. The settings printed are then turned as the engine turns, modulo 10^31,
and must give Y(X+1), Y(X+2), ... modulo 10^31.
"""
import os
import random
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(here))
import testkit  # noqa: E402
from testkit import check  # noqa: E402

ENGINE = 10 ** 31
TURNS = 12


def y(c, x):
    return sum(ck * x ** k for k, ck in enumerate(c))


def settings(c, x):
    """The backward differences at X, [T, d1, .., d7], from the values."""
    column = [y(c, x - 7 + i) for i in range(8)]
    out = [column[7]]
    for r in range(1, 8):
        column = [column[i] - column[i - 1] for i in range(1, len(column))]
        out.append(column[-1])
    return out


def held(v):
    """What the report must print of v: its sign and last 31 digits."""
    low = abs(v) % ENGINE
    return str(-low if v < 0 else low)


def expected(order, c, x):
    s = settings(c, x)
    report = "".join("d%d: %s\n" % (n, held(s[n])) for n in range(order, 0, -1))
    report += " T: %s\n" % held(s[0])
    notes = ""
    for n in range(order, -1, -1):
        digits = len(str(abs(s[n])))
        if digits > 31:
            notes += "Note: %s has %d digits; the engine holds it modulo 10^31, as printed here.\n" % (
                "d%d" % n if n else "T", digits)
    if notes:
        notes += ("Note: the table is exact modulo 10^31: each T is the last 31 digits of Y (in\n"
                  "ten's complement where Y is negative), and Y itself only where Y fits in 31.\n")
    return report, notes


def polynomials():
    """Eight polynomials of each order: six with every coefficient and X of
    any 32-bit size (or a smaller X), two with small ones; and T on either
    side of 31 digits."""
    rng = random.Random(1031)
    cases = []
    for order in range(2, 8):
        for i in range(8):
            if i < 6:
                c = [rng.randint(-2 ** 31, 2 ** 31 - 1) for _ in range(order + 1)]
                x = rng.choice([rng.randint(-2 ** 31, 2 ** 31 - 1), rng.randint(-10 ** 6, 10 ** 6)])
            else:
                c = [rng.randint(-9, 9) for _ in range(order + 1)]
                x = rng.randint(-300, 300)
            if i == 0:
                x = rng.choice([-2 ** 31, 2 ** 31 - 1])
            cases.append((order, c + [0] * (7 - order), x))
    # Y = X^4 on both sides of 10^31: T of 31 digits, then of 32.
    for x in (56234132, -56234133):
        cases.append((4, [0, 0, 0, 0, 1, 0, 0, 0], x))
    return cases


def answers(order, c, x):
    return ("%d %s\n%d\n" % (order, " ".join(map(str, c[:order + 1])), x)).encode()


def turned(report, c, x):
    """The report's settings keyed into an engine of 31-digit rows and
    turned: each row from the 1st difference down to T adds the row above."""
    rows = [0] * 8  # rows[0] T, rows[n] d<n>
    for line in report.splitlines():
        label, value = line.strip().split(": ")
        rows[0 if label == "T" else int(label[1:])] = int(value) % ENGINE
    for k in range(1, TURNS + 1):
        for n in range(6, -1, -1):
            rows[n] = (rows[n] + rows[n + 1]) % ENGINE
        if rows[0] != y(c, x + k) % ENGINE:
            return "turn %d gives T = %d, not Y(X+%d) mod 10^31 = %d" % (k, rows[0], k,
                                                                         y(c, x + k) % ENGINE)
    return None


def compare(run, option, refused, every=1):
    """run(answers, argument) gives (standard output, standard error,
    status) with CR dropped; the outcome of every polynomial (or every
    other one, each order still with both kinds) is checked with the
    option, and the answer to an argument not understood: refused, the
    (argument, line naming it, usage line)."""
    bad, named, usage = refused
    got = run(b"2 0 0 1 10\n", bad)
    check(got == ("", named + "\n" + usage + "\n", 2), "%s is not refused: %r" % (bad, got))
    failed = long31 = 0
    cases = polynomials()[::every]
    for order, c, x in cases:
        out, err, status = run(answers(order, c, x), option)
        report, notes = expected(order, c, x)
        mark = "Starting value for X? \n"
        got = out[out.index(mark) + len(mark):] if mark in out else "(no report)\n" + out
        problems = []
        if got != report or err != notes or status != 0:
            problems.append("expected\n%s%s(status 0), got\n%s%s(status %s)" % (report, notes, got, err, status))
        elif turned(got, c, x):
            problems.append(turned(got, c, x))
        long31 += notes != ""
        if problems:
            failed += 1
            print("answers %s: %s" % (answers(order, c, x).decode().split(), "\n".join(problems)))
    print("%d of %d exact reports as worked out here; %d with settings past 31 digits"
          % (len(cases) - failed, len(cases), long31))
    check(long31 >= len(cases) // 2, "too few polynomials pass 10^31 to show the notes")
    check(failed == 0, "%d exact reports differ" % failed)


def clean(data):
    return data.decode("utf-8", "replace").replace("\r", "")


DOS = ("/X", ("/Q", "VANTSET: argument '/Q' not understood", "Usage: VANTSET [/X] [< ANSWERS.TXT]"))


def host(command):
    def run(given, argument):
        r = subprocess.run([command, argument], input=given, capture_output=True, timeout=60)
        return clean(r.stdout), clean(r.stderr), r.returncode
    if command.endswith("dos"):
        compare(run, *DOS)
    else:
        compare(run, "--exact", ("-x", "vantorset: argument '-x' not understood",
                                 "Usage: vantorset [--exact] [-h | --help | --version]"))


def wine(exe):
    sys.path.insert(0, os.path.join(os.path.dirname(here), "console"))
    from winetest import Prefix, built
    testkit.need("wine", "wineboot", "wineserver")
    built(exe)
    with Prefix() as p:
        # The first program in a new prefix starts Wine's own services, which
        # would keep its output pipes open after it ends: one whose output
        # goes elsewhere runs first.
        subprocess.run(["wine", exe, "--version"], env=p.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)

        def run(given, argument):
            r = subprocess.run(["wine", exe, argument], input=given, env=p.env, capture_output=True,
                               timeout=120)
            return clean(r.stdout), clean(r.stderr), r.returncode
        compare(run, "--exact", ("/x", "VantorSet32: argument '/x' not understood",
                                 "Usage: VantorSet32 [--exact] [-h | --help | --version]"))


def emulated(com):
    sys.path.insert(0, os.path.join(os.path.dirname(here), "dos"))
    try:
        import pc8086
    except ImportError as e:
        raise testkit.Skip("the emulated 8086 needs python3-unicorn and python3-capstone: %s" % e)
    program = open(com, "rb").read()

    def run(given, argument):
        m = pc8086.Machine(program, screen="palmtop", stdin=given)
        tail = b" " + argument.encode()  # the command line, as DOS puts it in the PSP
        m.uc.mem_write((pc8086.SEGMENT << 4) + 0x80, bytes([len(tail)]) + tail + b"\r")
        m.run()
        check(m.fault is None, "the run stopped: %s" % m.fault)
        return clean(bytes(m.stdout)), clean(bytes(m.stderr)), m.status
    compare(run, *DOS, every=2)


if __name__ == "__main__":
    testkit.main({"host": host, "wine": wine, "8086": emulated},
                 "exacttest.py host COMMAND | wine EXE | 8086 COM", 2, 0)
