#!/usr/bin/env python3
"""The Win32 programs run for real under Wine.

  winetest.py setup VANTORSET32.EXE VANTORSET DIALOGUES DIALOGUE.SH
      Every calculator dialogue of DIALOGUES through VantorSet32.exe with
      piped standard input, compared by DIALOGUE.SH; then random polynomials,
      many with values far beyond 2^53, whose reports must equal those of the
      host program VANTORSET digit for digit.

  winetest.py engine tmux|window|small|grown|settings VANTOR32.EXE CONRUN.EXE CONSCREEN
      Vantor32.exe in a real console, under conrun.exe, which dumps the
      console's cells as they change: `wine cmd` in an 80x25 tmux pane, keys
      sent with tmux send-keys; or Wine's console window on an Xvfb display,
      keys pressed with xdotool. The real keys go in (the arrows, F4, F5,
      Shift+F5, F7, F8, F10; in tmux also a code page 437 character with a
      command's code). Each settled screen must equal the one CONSCREEN gives
      for the same keys on the stand-in console, and the rows, the counter,
      ENGINE.LOG and the quit are checked against values worked out here;
      after the quit the console shows its own lines again, the one conrun
      wrote before the start among them. small: `wine cmd` in a 70x20 pane,
      which Wine cannot make larger: the engine refuses in one line. grown:
      Wine's console window set to 60x20, which the engine makes 80x25.
      settings: `wine cmd` in tmux, the engine started with --settings and
      --log, its log compared with the polynomial modulo 10^31, and a
      report that cannot be read refused.

Each run has its own Wine prefix under a temporary folder and its own tmux
socket, so runs can go side by side. Exits 77 (skipped) when wine, tmux (Xvfb,
xdotool) or the mingw-w64 cross compiler is missing.
"""
import math
import os
import random
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import testkit  # noqa: E402
from testkit import Failure, check, need  # noqa: E402

TIMEOUT = 120  # seconds for any one awaited screen, generous for a loaded machine


def built(*paths):
    for path in paths:
        if not os.path.exists(path):
            need("i686-w64-mingw32-g++")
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
        check(beyond >= 10, "too few random polynomials go beyond 2^53 to show the precision")
    check(failed == 0, f"{failed} runs differ from what was expected")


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
    """Vantor32.exe under conrun.exe in a real Wine console; keys go in as a
    person presses them, by the key names of the stand-in console's keyboard
    (F5, S-F5, Left, ...), or as ints, code page 437 characters typed."""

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
        self.keys = []  # every key sent since the start, for the reference

    def send(self, *keys):
        """Each key a key name, a single character, or an int of 10 or more."""
        for key in keys:
            self.press(key)
            self.keys.append(str(key))

    def wait(self, ready, what, timeout=TIMEOUT):
        return testkit.wait(ready, what, timeout, poll=0.1)

    def shown(self):
        """What the console shows, as far as the test can see it without
        conrun: printed when a wait fails."""
        return ""

    def begun(self):
        """Waits until conrun has started: it dumps the console's own buffer
        to DUMP.before first."""
        try:
            self.wait(lambda: os.path.exists(self.dump + ".before"), "conrun to start")
        except Failure:
            print(self.shown())
            raise

    def screenwhere(self, test, what):
        last = [None]

        def ready():
            last[0] = readscreen(self.dump) or last[0]
            return last[0] if last[0] and test(last[0]) else None
        try:
            return self.wait(ready, what)
        except Failure:
            print(f"cursor at {last[0].cursor}\n{last[0].text()}" if last[0]
                  else "no screen was dumped\n" + self.shown())
            raise

    def reference(self):
        """The stand-in console of the same size after the same keys, in the
        attribute the Wine console has, its cells blank in the attribute
        that the last cell has (below the picture, where the buffer is
        taller)."""
        now = self.screenwhere(lambda s: True, "a first screen")
        out = os.path.join(self.ref, "screen.bin")
        sizes = [str(now.width), str(now.height), str(now.attr), str(now.attrs[-1])]
        subprocess.run([self.conscreen, out] + sizes + self.keys, cwd=self.ref, check=True, timeout=60)
        return readscreen(out)

    def status(self):
        """The program's exit status, once conrun has written its whole line
        (the file shows as soon as conrun opens it, before the status is in)."""
        def written():
            try:
                with open(self.dump + ".exit") as f:
                    line = f.read()
            except OSError:
                return None
            return line if line.endswith("\n") else None
        return int(self.wait(written, "the program to end"))

    def restored(self):
        """After the program, the console's own buffer as conrun found it:
        conrun's line, written before the program started, on the screen."""
        after = readscreen(self.dump + ".after")
        check(after and "conrun: Vantor32.exe" in after.text(),
              "the line written before the program is gone: " + (after.text() if after else "no dump"))
        return after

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


class TmuxConsole(Console):
    """`wine cmd` in a tmux pane, 80x25 unless said: Wine's console on a
    terminal, the keys sent with send-keys."""

    def __init__(self, *args, size=(80, 25)):
        super().__init__(*args)
        self.tmux = ["tmux", "-L", f"vantor-wine-{os.getpid()}", "-f", "/dev/null"]
        command = "env " + " ".join(f"{k}={shlex.quote(self.prefix.env[k])}"
                                    for k in ("WINEPREFIX", "WINEDEBUG", "LANG", "LC_ALL")) + " wine cmd"
        subprocess.run(self.tmux + ["new-session", "-d", "-x", str(size[0]), "-y", str(size[1]), "-c", self.run,
                                    command], env=self.prefix.env, check=True, timeout=60)

    def close(self):
        subprocess.run(self.tmux + ["kill-server"], stderr=subprocess.DEVNULL, timeout=60, check=False)

    def pane(self):
        r = subprocess.run(self.tmux + ["capture-pane", "-p"], capture_output=True, text=True, timeout=60)
        return r.stdout

    def press(self, key):
        if isinstance(key, int):
            subprocess.run(self.tmux + ["send-keys", "-l", bytes([key]).decode("cp437")], check=True, timeout=60)
        else:
            subprocess.run(self.tmux + ["send-keys", key], check=True, timeout=60)

    shown = pane

    def start(self, command="Vantor32.exe"):
        self.wait(lambda: ">" in self.pane(), "the cmd prompt")
        line = "conrun screen.bin " + (command if command == "Vantor32.exe" else f'"{command}"')
        subprocess.run(self.tmux + ["send-keys", line, "Enter"], check=True, timeout=60)
        self.begun()


class WindowConsole(Console):
    """Wine's own console window (wineconsole) on an Xvfb display, the keys
    pressed with xdotool through the X server's test extension, as a
    keyboard would; of Wine's usual size, or of the size given (its window
    and buffer, in the settings of the prefix's consoles)."""

    def __init__(self, *args, size=None):
        super().__init__(*args)
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env = dict(self.prefix.env, DISPLAY=":" + self.xvfb.stdout.readline().decode().strip())
        self.window = None
        if size:
            # A first console window writes the console settings that the
            # prefix lacks; then its size is set for the next. Its conhost
            # outlives wineconsole and writes them as it goes, so the size is
            # set only once that conhost has gone, or the defaults would
            # overwrite it.
            quiet = dict(env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                         timeout=TIMEOUT)
            subprocess.run(["wineconsole", "cmd", "/c", "exit"], **quiet)
            self.wait(lambda: not self.running("conhost.exe"), "the first console window's conhost to end")
            value = "0x%04x%04x" % (size[1], size[0])
            for name in ("WindowSize", "ScreenBufferSize"):
                subprocess.run(["wine", "reg", "add", "HKCU\\Console", "/v", name, "/t", "REG_DWORD", "/d", value,
                                "/f"], **quiet)

    def running(self, name):
        """The processes of this prefix whose command line names NAME."""
        mine = b"WINEPREFIX=" + self.env["WINEPREFIX"].encode()
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    command = f.read().lower()
                with open(f"/proc/{pid}/environ", "rb") as f:
                    environ = f.read().split(b"\0")
            except OSError:
                continue
            if name.encode() in command and mine in environ:
                found.append(pid)
        return found

    def close(self):
        self.xvfb.terminate()
        self.xvfb.wait(timeout=60)

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True, text=True,
                              timeout=60).stdout

    def press(self, key):
        if isinstance(key, int):
            raise Failure("the window test presses keys only")
        for prefix, modifier in (("S-", "shift+"), ("C-", "ctrl+"), ("M-", "alt+")):
            key = key.replace(prefix, modifier)
        self.xdotool("key", key)
        time.sleep(0.05)

    def start(self):
        subprocess.Popen(["wineconsole", "conrun", "screen.bin", "Vantor32.exe"], cwd=self.run, env=self.env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.begun()
        found = self.wait(lambda: self.xdotool("search", "--name", "conrun").split(), "the console window")
        self.window = found[0]
        self.xdotool("windowfocus", "--sync", self.window)


def drive(c, typed):
    """The engine driven by its real keys: Y = X^2 keyed in with the arrows,
    F7, F5 to RUN mode and two turns, Shift+F5 until F4, F8 (and, where
    typed, its code page 437 character to switch the bell back), F10."""
    c.start()
    s = c.settle("the start-up screen")
    check(s.width == 80 and s.height >= 25, "the console is 80 columns and at least 25 lines")
    check(all(s.row(k) == digits(0) for k in range(8)), "all rows zero at start")
    check(s.cursor == (51, 14), "the cursor on T's units digit")
    print(f"start-up screen as on the stand-in console of {s.width}x{s.height}")

    # Y = X^2 at X = 10: d2 = 2, d1 = 19, T = 100, typed with the
    # cursor block's arrows.
    c.send("Left", "Left", "1", "0", "0", "Up", "Left", "1", "9", "Up", "2")
    s = c.settle("the keyed-in polynomial")
    check([s.row(5), s.row(6), s.row(7)] == [digits(2), digits(19), digits(100)], "the keyed-in rows")
    print("polynomial keyed in")

    c.send("F7", "F5")
    s = c.settle("the log on and RUN mode")
    check("F5:RUN*" in s.line(23) and "F7:LOG*" in s.line(23), "F7 and F5 on the menu line")
    check(s.counter() == 0 and s.row(7) == digits(100), "the first F5 only switches to RUN mode")
    c.send("F5", "F5")
    s = c.settle("two turns")
    check([s.row(6), s.row(7)] == [digits(23), digits(144)], "T = 12^2 after two turns")
    check(s.counter() == 2, "the counter shows 2")
    check(s.cursor == (51, 14), "the cursor back on T's units digit after a turn")
    with open(c.log, "rb") as f:
        log = f.read()
    check(log == b"".join(digits(v).encode() + b"\r\n" for v in (100, 121, 144)),
          f"ENGINE.LOG after two turns: {log!r}")
    print("F7, F5 and two turns with F5, logged")

    # Shift+F5 runs until a key, here F4, which only stops the run.
    c.press("S-F5")
    began = time.monotonic()
    c.screenwhere(lambda s: s.counter() >= 3, "continuous running")
    third = time.monotonic()
    c.screenwhere(lambda s: s.counter() >= 5, "five turns of continuous running")
    print(f"continuous running under Wine: {(time.monotonic() - third) / 2:.2f} s a turn "
          f"(eight pauses of 100 ms), {third - began:.2f} s to the third turn")
    # F8 after it is the barrier: once the menu is drawn again with the bell
    # off and the cursor is back, the run has stopped and nothing may have
    # changed but the marker.
    c.press("F4")
    c.press("F8")

    def bellswitched(s):
        menu = s.line(23)
        return "F8:BELL " in menu and "F5:RUN*" in menu and "F7:LOG*" in menu and s.cursor == (51, 14)
    s = c.screenwhere(bellswitched, "the bell off after the stopping key")
    n = s.counter()
    check(s.row(7) == digits((10 + n) ** 2) and s.row(6) == digits(2 * (10 + n) - 1)
          and all(s.line(7 + k)[52] == " " for k in range(8)), f"the run stopped after {n} turns")
    check("F4:SET  " in s.line(23), "the stopping F4 entered SET mode")
    with open(c.log, "rb") as f:
        log = f.read()
    want = b"".join(digits(v).encode() + b"\r\n" for v in [100] + [(10 + t) ** 2 for t in range(1, n + 1)])
    check(log == want, f"ENGINE.LOG after {n} turns: {log!r}")
    print(f"Shift+F5 stopped by F4 after {n} turns, all logged")
    # The reference gets the run as a fixed number of turns: the stand-in
    # console turns once a look at its empty keyboard, so it stands for the
    # continuous run by that many single turns.
    c.keys += ["F5"] * (n - 2) + ["F8"]
    c.settle("the bell off, as on the stand-in console")
    if typed:
        c.send(194)  # the character with F8's code
        s = c.settle("the bell on again")
        check("F8:BELL*" in s.line(23), "the character 194 acts as F8")
    print("F8 switches the bell")

    # F10: exit status 0, the engine's whole buffer blank in the console's
    # attribute from the start, the cursor home; and the console's own
    # buffer shown again as it was, with the line written before the start.
    c.send("F10")
    check(c.status() == 0, "exit status 0")
    s = readscreen(c.dump)
    check(set(s.chars) == {0x20} and set(s.attrs) == {s.attr}, "the quit screen is blank")
    check(s.cursor == (0, 0), "the cursor home after quitting")
    with open(c.log, "rb") as f:
        check(f.read() == want, "nothing logged by quitting")
    c.restored()
    print("F10 quits with status 0, the console's own lines shown again")


def refused(c):
    """A console smaller than 80x25 that cannot be made larger (a terminal's
    size): one line in the console's own buffer and status 1."""
    c.start()
    check(c.status() == 1, "exit status 1 in a console too small")
    after = c.restored()
    said = [line.strip() for line in after.text().splitlines() if line.startswith("Vantor32:")]
    want = f"Vantor32: the console is {after.width}x{after.height}; the engine needs 80x25"
    check(said == [want], f"the refusal says {said}, expected {want!r}")
    print(f"refused in a console of {after.width}x{after.height}: {want}")


def poly(coefs, x):
    return sum(c * x ** i for i, c in enumerate(coefs))


def keyedreport(c):
    """--settings FILE with a report of order 7 whose values are far past
    10^31, negative ones among them, and --log: the rows modulo 10^31 in
    RUN mode at turn 0; F7 and nine turns log Y(X) .. Y(X + 9) modulo 10^31
    in the named log. Then a file that cannot be read: one line in the
    console's own buffer and status 2."""
    coefs = [-7 * 10 ** 33, 3, -11 ** 20, 5, -10 ** 12, 17, -2 ** 60, 987654321]
    x = 10 ** 6 + 3
    ys = [poly(coefs, x - j) for j in range(8)]
    d = [sum((-1) ** j * math.comb(k, j) * ys[j] for j in range(k + 1)) for k in range(8)]
    report = "".join(f"d{k}: {d[k]}\r\n" for k in range(7, 0, -1)) + f" T: {d[0]}\r\n"
    with open(os.path.join(c.run, "s.txt"), "w") as f:
        f.write(report)
    c.start("Vantor32.exe --settings s.txt --log table.log")
    want = [digits(d[7 - k] % 10 ** 31) for k in range(7)] + [digits(d[0] % 10 ** 31)]

    # The rows are drawn before the menu and the cursor, and conrun may dump
    # the screen in between: the start is over once the menu and the cursor
    # show it too.
    def keyedin(s):
        return ([s.row(k) for k in range(8)] == want and "F5:RUN*" in s.line(23) and "F4:SET " in s.line(23)
                and s.counter() == 0 and s.cursor == (51, 14))
    c.screenwhere(keyedin, "the report keyed in, RUN mode at turn 0, the cursor on T's units digit")
    print("the report keyed in at start, RUN mode at turn 0")
    c.send("F7", *["F5"] * 9)
    s = c.screenwhere(lambda s: s.counter() == 9, "nine turns")
    check(s.row(7) == digits(poly(coefs, x + 9) % 10 ** 31), "T after nine turns")
    c.send("F10")
    check(c.status() == 0, "exit status 0")
    with open(os.path.join(c.run, "table.log"), "rb") as f:
        got = f.read().split(b"\r\n")
    for i, line in enumerate(got[:-1]):
        check(line == digits(poly(coefs, x + i) % 10 ** 31).encode(),
              f"table.log line {i}: {line!r}, Y(X + {i}) mod 10^31 is {poly(coefs, x + i) % 10 ** 31}")
    check(len(got) == 11 and not os.path.exists(c.log), f"table.log has {len(got) - 1} lines, ENGINE.LOG "
          f"{'is' if os.path.exists(c.log) else 'is not'} there")
    print("F7 and nine turns logged to table.log, Y modulo 10^31 line by line")

    for name in os.listdir(c.run):
        if name.startswith("screen.bin"):
            os.remove(os.path.join(c.run, name))
    c.start("Vantor32.exe --settings missing.txt")
    check(c.status() == 2, "a missing report: exit status 2")
    said = [line.strip() for line in c.restored().text().splitlines() if line.startswith("Vantor32:")]
    check(len(said) == 1 and said[0].startswith("Vantor32: cannot read missing.txt: "),
          f"a missing report: the console says {said}")
    print(f"a missing report refused: {said[0]}")


def enginetest(where, vantor32, conrun, conscreen):
    """tmux and window: drive in each console; small: a 70x20 tmux pane,
    where the engine refuses; grown: a console window of 60x20, which the
    engine makes 80x25 and drives as the others."""
    check(where in ("tmux", "window", "small", "grown", "settings"),
          f"no console {where!r}: tmux, window, small, grown or settings")
    intmux = where in ("tmux", "small", "settings")
    need("wine", "wineboot", "wineserver", *(("tmux",) if intmux else ("Xvfb", "xdotool", "wineconsole")))
    built(vantor32, conrun)
    with Prefix() as p:
        if where == "small":
            c = TmuxConsole(p, vantor32, conrun, conscreen, size=(70, 20))
        elif where == "grown":
            c = WindowConsole(p, vantor32, conrun, conscreen, size=(60, 20))
        else:
            c = (TmuxConsole if intmux else WindowConsole)(p, vantor32, conrun, conscreen)
        try:
            if where == "small":
                refused(c)
            elif where == "settings":
                keyedreport(c)
            else:
                drive(c, where == "tmux")
            if where == "grown":
                before = readscreen(c.dump + ".before")
                check((before.width, before.height) == (60, 20),
                      f"the console was {before.width}x{before.height} before the engine, not 60x20")
            if intmux:
                pane = c.pane()
                check("conrun: Vantor32.exe" in pane, "the terminal lost the line written before:\n" + pane)
        finally:
            c.close()


if __name__ == "__main__":
    testkit.main({"setup": setuptest, "engine": enginetest},
                 "winetest.py setup VANTORSET32.EXE VANTORSET DIALOGUES DIALOGUE.SH\n"
                 "       winetest.py engine tmux|window|small|grown|settings VANTOR32.EXE CONRUN.EXE CONSCREEN", 5, 0)
