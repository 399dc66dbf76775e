#!/usr/bin/env python3
"""The Win32 programs run for real under Wine.

  winetest.py setup VANTORSET32.EXE VANTORSET DIALOGUES DIALOGUE.SH
      Every calculator dialogue of DIALOGUES through VantorSet32.exe with
      piped standard input, compared by DIALOGUE.SH; then random polynomials,
      many with values far beyond 2^53, whose reports must equal those of the
      host program VANTORSET digit for digit.

  winetest.py engine VANTOR32.EXE CONRUN.EXE CONSCREEN
      Vantor32.exe in a real console: `wine cmd` in an 80x25 tmux pane starts
      it under conrun.exe, which dumps the console's cells as they change.
      Keys go in with tmux send-keys (commands as the code page 437
      characters whose codes are the command codes). Each settled screen must
      equal the one CONSCREEN gives for the same keys on the stand-in
      console, and the rows, the counter, ENGINE.LOG and the quit are checked
      against values worked out here.

Each run has its own Wine prefix under a temporary folder and its own tmux
socket, so runs can go side by side. Exits 77 (skipped) when wine, tmux or the
mingw-w64 cross compiler is missing.
"""
import os
import random
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
TIMEOUT = 120  # seconds for any one awaited screen, generous for a loaded machine


class Failure(Exception):
    pass


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"{tool} not found: test skipped")
            sys.exit(SKIP)


def built(*paths):
    for path in paths:
        if not os.path.exists(path):
            if shutil.which("i686-w64-mingw32-g++") is None:
                print("i686-w64-mingw32-g++ not found: test skipped")
                sys.exit(SKIP)
            raise Failure(f"{path} has not been built")


class Prefix:
    """A fresh Wine prefix in a temporary folder, with no display."""

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="vantor-wine-")
        self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.env.update(WINEPREFIX=os.path.join(self.dir, "prefix"), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree=;mshtml=", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        # The server then stays up, so that no later wine command starts one
        # that would hold that command's output pipes open after it ends.
        for command in (["wineboot", "-i"], ["wineserver", "-w"], ["wineserver", "-p"]):
            subprocess.run(command, env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=600, check=False)
        return self

    def __exit__(self, *exc):
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60, check=False)
        shutil.rmtree(self.dir, ignore_errors=True)


# ---------------------------------------------------------------- calculator

def randominput(rng):
    order = rng.randint(2, 7)
    bound = rng.choice([9, 1000, 2**31 - 1])
    coefs = [rng.randint(-bound, bound) for _ in range(order + 1)]
    x = rng.choice([rng.randint(-20, 20), rng.randint(-2**31, 2**31 - 1)])
    return f"{order}\n" + "\n".join(map(str, coefs)) + f"\n{x}\n"


def setuptest(exe, host, dialogues, dialoguesh):
    need("wine", "wineboot", "wineserver")
    built(exe)
    failed = 0
    with Prefix() as p:
        names = sorted(n[:-3] for n in os.listdir(dialogues) if n.endswith(".in"))
        for name in names:
            r = subprocess.run(["bash", dialoguesh, dialogues, name, "wine", exe], env=p.env,
                               capture_output=True, text=True, timeout=TIMEOUT)
            if r.returncode != 0:
                failed += 1
                print(f"dialogue {name}:\n{r.stdout}{r.stderr}")
        print(f"{len(names) - failed} of {len(names)} dialogues as expected")

        rng = random.Random(1953)
        beyond = 0
        for i in range(40):
            answers = randominput(rng)
            want = subprocess.run([host], input=answers.encode(), capture_output=True, timeout=TIMEOUT).stdout
            got = subprocess.run(["wine", exe], input=answers.encode(), env=p.env,
                                 capture_output=True, timeout=TIMEOUT).stdout.replace(b"\r\n", b"\n")
            if got != want:
                failed += 1
                print(f"answers {answers.split()}: the host printed\n{want.decode()}\nVantorSet32 printed\n"
                      f"{got.decode()}")
            values = [int(line.split()[-1]) for line in want.decode().splitlines() if ": " in line
                      and line.split()[-1].lstrip("-").isdigit()]
            beyond += any(abs(v) > 2**53 for v in values)
        print(f"random polynomials: {beyond} of 40 reach beyond 2^53")
        if beyond < 10:
            raise Failure("too few random polynomials go beyond 2^53 to show the precision")
    return failed == 0


# ---------------------------------------------------------------- engine

class Screen:
    def __init__(self, data):
        head, _, cells = data.partition(b"\n")
        w, h, x, y, attr, serial = map(int, head.split())
        if len(cells) != 2 * w * h:
            raise ValueError("partial dump")
        self.width, self.height, self.cursor, self.attr, self.serial = w, h, (x, y), attr, serial
        self.chars, self.attrs = cells[0::2], cells[1::2]

    def line(self, y):
        return self.chars[y * self.width:(y + 1) * self.width].decode("cp437")

    def row(self, k):  # the 31 digits of row k on the PC layout
        return self.line(7 + k)[21:52]

    def counter(self):
        words = self.line(20).split("Turns: ")
        return int(words[1].split()[0]) if len(words) == 2 else -1

    def differences(self, other):
        out = []
        if (self.width, self.height, self.cursor) != (other.width, other.height, other.cursor):
            out.append(f"size and cursor {self.width}x{self.height} {self.cursor}, "
                       f"expected {other.width}x{other.height} {other.cursor}")
        for i in range(min(len(self.chars), len(other.chars))):
            if (self.chars[i], self.attrs[i]) != (other.chars[i], other.attrs[i]):
                out.append(f"({i % self.width},{i // self.width}) {self.chars[i]:02x}/{self.attrs[i]:02x}, "
                           f"expected {other.chars[i]:02x}/{other.attrs[i]:02x}")
        return out

    def text(self):
        return "\n".join(self.line(y) for y in range(self.height))


def readscreen(path):
    try:
        with open(path, "rb") as f:
            return Screen(f.read())
    except (OSError, ValueError):
        return None


def digits(n):
    return f"{n:031d}"


class Console:
    """Vantor32.exe under conrun.exe in a tmux pane running `wine cmd`."""

    def __init__(self, prefix, vantor32, conrun, conscreen):
        self.prefix, self.conscreen = prefix, conscreen
        self.run = os.path.join(prefix.dir, "run")
        self.ref = os.path.join(prefix.dir, "ref")
        os.makedirs(self.run)
        os.makedirs(self.ref)
        shutil.copy(vantor32, os.path.join(self.run, "Vantor32.exe"))
        shutil.copy(conrun, os.path.join(self.run, "conrun.exe"))
        self.dump = os.path.join(self.run, "screen.bin")
        self.log = os.path.join(self.run, "ENGINE.LOG")
        self.tmux = ["tmux", "-L", f"vantor-wine-{os.getpid()}", "-f", "/dev/null"]
        self.codes = []  # every _getch code sent so far, for the reference
        command = "env " + " ".join(f"{k}={shlex.quote(self.prefix.env[k])}"
                                    for k in ("WINEPREFIX", "WINEDEBUG", "LANG", "LC_ALL")) + " wine cmd"
        subprocess.run(self.tmux + ["new-session", "-d", "-x", "80", "-y", "25", "-c", self.run, command],
                       env=prefix.env, check=True, timeout=60)

    def close(self):
        subprocess.run(self.tmux + ["kill-server"], stderr=subprocess.DEVNULL, timeout=60, check=False)

    def pane(self):
        r = subprocess.run(self.tmux + ["capture-pane", "-p"], capture_output=True, text=True, timeout=60)
        return r.stdout

    def send(self, *keys):
        """Each key: a tmux key name such as Left, or an int, the code page 437 character."""
        for key in keys:
            if isinstance(key, int):
                subprocess.run(self.tmux + ["send-keys", "-l", bytes([key]).decode("cp437")], check=True)
                self.codes.append(key)
            else:
                subprocess.run(self.tmux + ["send-keys", key], check=True)
                self.codes += {"Left": [224, 75], "Right": [224, 77], "Up": [224, 72], "Down": [224, 80]}.get(
                    key, [ord(key)] if len(key) == 1 else [])

    def start(self):
        self.wait(lambda: ">" in self.pane(), "the cmd prompt")
        self.send("conrun screen.bin Vantor32.exe", "Enter")
        self.codes = []

    def wait(self, ready, what, timeout=TIMEOUT):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            got = ready()
            if got:
                return got
            time.sleep(0.1)
        raise Failure(f"timed out waiting for {what}")

    def screenwhere(self, test, what):
        last = [None]

        def ready():
            last[0] = readscreen(self.dump) or last[0]
            return last[0] if last[0] and test(last[0]) else None
        try:
            return self.wait(ready, what)
        except Failure:
            print(last[0].text() if last[0] else "no screen was dumped")
            raise

    def reference(self):
        """The stand-in console after the same codes, in the attribute Wine's console has."""
        attr = self.screenwhere(lambda s: True, "a first screen").attr
        out = os.path.join(self.ref, "screen.bin")
        subprocess.run([self.conscreen, out, str(attr)] + [str(c) for c in self.codes],
                       cwd=self.ref, check=True, timeout=60)
        return readscreen(out)

    def settle(self, what):
        """Waits until the console equals the stand-in's after the same keys."""
        want = self.reference()
        try:
            return self.screenwhere(lambda s: not s.differences(want), what)
        except Failure:
            last = readscreen(self.dump)
            if last:
                print("\n".join(last.differences(want)[:20]))
            raise


def check(cond, what):
    if not cond:
        raise Failure(what)


def enginetest(vantor32, conrun, conscreen):
    need("wine", "wineboot", "wineserver", "tmux")
    built(vantor32, conrun)
    with Prefix() as p:
        c = Console(p, vantor32, conrun, conscreen)
        try:
            c.start()
            s = c.settle("the start-up screen")
            check((s.width, s.height) == (80, 25), "the console is 80x25")
            check(all(s.row(k) == digits(0) for k in range(8)), "all rows zero at start")
            check(s.cursor == (51, 14), "the cursor on T's units digit")
            print("start-up screen as on the stand-in console")

            # Y = X^2 at X = 10: d2 = 2, d1 = 19, T = 100, typed with the
            # cursor block's arrows.
            c.send("Left", "Left", "1", "0", "0", "Up", "Left", "1", "9", "Up", "2")
            s = c.settle("the keyed-in polynomial")
            check([s.row(5), s.row(6), s.row(7)] == [digits(2), digits(19), digits(100)], "the keyed-in rows")
            print("polynomial keyed in")

            # Log on (193), F5 to RUN mode (191), then two turns.
            c.send(193, 191, 191, 191)
            s = c.settle("two turns")
            check([s.row(6), s.row(7)] == [digits(23), digits(144)], "T = 12^2 after two turns")
            check(s.counter() == 2, "the counter shows 2")
            with open(c.log, "rb") as f:
                log = f.read()
            check(log == b"".join(digits(v).encode() + b"\r\n" for v in (100, 121, 144)),
                  f"ENGINE.LOG after two turns: {log!r}")
            print("two turns, logged")

            # Shift+F5 (216) runs until F4 (190), which only stops the run.
            c.send(216)
            began = time.monotonic()
            c.screenwhere(lambda s: s.counter() >= 3, "continuous running")
            third = time.monotonic()
            c.screenwhere(lambda s: s.counter() >= 5, "five turns of continuous running")
            print(f"continuous running under Wine: {(time.monotonic() - third) / 2:.2f} s a turn "
                  f"(eight pauses of 100 ms), {third - began:.2f} s to the third turn")
            c.send(190)

            def stopped(s):
                n = s.counter()
                return (s.cursor == (51, 14) and s.row(7) == digits((10 + n) ** 2)
                        and s.row(6) == digits(2 * (10 + n) - 1)
                        and all(s.line(7 + k)[52] == " " for k in range(8)))
            s = c.screenwhere(stopped, "the run to stop")
            time.sleep(2)
            check(readscreen(c.dump).serial == s.serial, "no turn after the stopping key")
            check("F5:RUN*" in s.line(23) and "F4:SET  " in s.line(23), "the stopping F4 did not enter SET mode")
            n = s.counter()
            with open(c.log, "rb") as f:
                log = f.read()
            want = b"".join(digits(v).encode() + b"\r\n" for v in [100] + [(10 + t) ** 2 for t in range(1, n + 1)])
            check(log == want, f"ENGINE.LOG after {n} turns: {log!r}")
            print(f"continuous running stopped after {n} turns, all logged")

            # Quit (196): exit status 0, the whole console blank in its
            # attribute from the start, the cursor home.
            c.send(196)
            exitfile = c.dump + ".exit"
            c.wait(lambda: os.path.exists(exitfile), "the program to end")
            with open(exitfile) as f:
                check(f.read().strip() == "0", "exit status 0")
            s = readscreen(c.dump)
            check(set(s.chars) == {0x20} and set(s.attrs) == {s.attr}, "the quit screen is blank")
            check(s.cursor == (0, 0), "the cursor home after quitting")
            with open(c.log, "rb") as f:
                check(f.read() == want, "nothing logged by quitting")
            print("quit with status 0")
        finally:
            c.close()
    return True


def main():
    try:
        if len(sys.argv) == 6 and sys.argv[1] == "setup":
            ok = setuptest(*sys.argv[2:])
        elif len(sys.argv) == 5 and sys.argv[1] == "engine":
            ok = enginetest(*sys.argv[2:])
        else:
            print(__doc__)
            return 2
    except (Failure, subprocess.TimeoutExpired) as e:
        print(f"FAILED: {e}")
        return 1
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
