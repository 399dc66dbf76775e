#!/usr/bin/env python3
"""VantorSet32.exe's wait for a key, under Wine.

    winehold.py window|cmd|terminal VANTORSET32.EXE NEWCONSOLE.EXE

window: in a console window of its own (Wine's console window on an Xvfb
display, the program started by NEWCONSOLE.EXE as a double-click starts it,
its answers from a file) it writes the report, then "Press any key to close
this window." on standard error, and keeps running until a key is pressed in
that window (xdotool); then it ends the line and ends with status 0.

cmd: started from `wine cmd` in a tmux pane and answered there, it writes
the report and ends by itself: cmd's prompt comes back, with no such line.

terminal: started as `wine VantorSet32.exe` from a shell in a tmux pane,
where the console is the terminal's and stays when the program ends, the
same: the report, then the shell's next line, with no such line.
(From a pipe it does not wait either: every dialogue under Wine runs so.)

Skipped (77) when wine, Xvfb, xdotool or tmux is missing.
"""
import os
import shlex
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "console"))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import testkit  # noqa: E402
from testkit import Failure, check, need  # noqa: E402
from winetest import TIMEOUT, Prefix, built  # noqa: E402

PAUSE = "Press any key to close this window."
REPORT = "d2: 2\nd1: 19\n T: 100\n"


def wait(ready, what):
    return testkit.wait(ready, what, TIMEOUT, poll=0.1)


def text(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode().replace("\r\n", "\n")
    except OSError:
        return ""


def prepared(p, exe):
    """A folder of the prefix with the program in it."""
    work = os.path.join(p.dir, "work")
    os.makedirs(work)
    shutil.copy(exe, os.path.join(work, "VantorSet32.exe"))
    return work


def window(exe, newconsole):
    need("wine", "wineboot", "wineserver", "Xvfb", "xdotool")
    built(exe, newconsole)
    with Prefix() as p:
        work = prepared(p, exe)
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            env = dict(p.env, DISPLAY=":" + xvfb.stdout.readline().decode().strip())
            with open(os.path.join(work, "IN.TXT"), "w") as f:
                f.write("2 0 0 1 10\n")
            run = subprocess.Popen(["wine", os.path.abspath(newconsole), "IN.TXT", "OUT.TXT", "ERR.TXT",
                                    "VantorSet32.exe"], cwd=work, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            err = os.path.join(work, "ERR.TXT")
            wait(lambda: text(err).endswith(PAUSE), "the line asking for a key")
            out = text(os.path.join(work, "OUT.TXT"))
            check(out.endswith("\n" + REPORT), f"the report before the wait:\n{out}")
            check(text(err) == "\n" + PAUSE, f"standard error: {text(err)!r}")
            check(run.poll() is None, f"the program ended with status {run.returncode} without a key")
            found = wait(lambda: subprocess.run(["xdotool", "search", "--name", "VantorSet32"], env=env,
                                                capture_output=True, text=True, timeout=60).stdout.split(),
                         "the console window")
            subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], env=env, check=True, timeout=60)
            subprocess.run(["xdotool", "key", "space"], env=env, check=True, timeout=60)
            status = run.wait(timeout=TIMEOUT)
            check(status == 0, f"exit status {status} after the key")
            check(text(err) == "\n" + PAUSE + "\n", f"standard error after the key: {text(err)!r}")
            print("in a console window of its own: the report, the line, a wait until a key, the line "
                  "ended, status 0")
        finally:
            xvfb.terminate()
            xvfb.wait(timeout=60)


def shell(exe, command, program, prompt, after):
    """The program started by typing program at the prompt of command in a
    tmux pane, answered there; returns the pane's lines once the line after
    the report is one that after takes."""
    need("wine", "wineboot", "wineserver", "tmux")
    built(exe)
    with Prefix() as p:
        work = prepared(p, exe)
        tmux = ["tmux", "-L", f"vantor-hold-{os.getpid()}", "-f", "/dev/null"]
        env = "env " + " ".join(f"{k}={shlex.quote(p.env[k])}" for k in ("WINEPREFIX", "WINEDEBUG"))
        subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "25", "-c", work, env + " " + command],
                       env=p.env, check=True, timeout=60)
        try:
            def pane():
                return subprocess.run(tmux + ["capture-pane", "-p"], capture_output=True, text=True,
                                      timeout=60).stdout

            def ended():
                # the line that follows the program, after the report: it has
                # ended; or the line asking for a key, which it waits on
                lines = [line for line in pane().splitlines() if line.strip()]
                report = REPORT.splitlines()
                done = any(lines[i:i + 3] == report and after(lines[i + 3]) for i in range(len(lines) - 3))
                return lines if done or any(PAUSE in line for line in lines) else None
            wait(lambda: pane().rstrip().endswith(prompt), "the prompt")
            subprocess.run(tmux + ["send-keys", program, "Enter"], check=True, timeout=60)
            wait(lambda: pane().rstrip().endswith("(2-7)?"), "the first question")
            subprocess.run(tmux + ["send-keys", "2 0 0 1 10", "Enter"], check=True, timeout=60)
            lines = wait(ended, "the line after the report")
            if any(PAUSE in line for line in lines):
                raise Failure("the program asked for a key")
            return lines
        finally:
            subprocess.run(tmux + ["kill-server"], stderr=subprocess.DEVNULL, timeout=60, check=False)


def cmd(exe, newconsole):
    lines = shell(exe, "wine cmd", "VantorSet32.exe", ">", lambda line: line.endswith(">"))
    print(f"from cmd: the report, then the prompt {lines[-1]!r}, no wait")


def terminal(exe, newconsole):
    shell(exe, "PS1='$ ' bash --norc -i", "wine VantorSet32.exe; echo status $?", "$",
          lambda line: line == "status 0")
    print("from a shell in a terminal: the report, then its status 0, no wait")


if __name__ == "__main__":
    testkit.main({"window": window, "cmd": cmd, "terminal": terminal},
                 "winehold.py window|cmd|terminal VANTORSET32.EXE NEWCONSOLE.EXE", 3, 0)
