"""What the Python test scripts share: a failed check, a skip for a missing
tool, waiting for a visible effect, and the entry that runs one named case
and turns its outcome into the exit status CTest reads (0 passed, 1 failed,
77 skipped).

A script puts this folder on its path and imports it:

    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    import testkit
"""
import shutil
import subprocess
import sys
import time

SKIP = 77


class Failure(Exception):
    """A check that failed: the case ends with this message."""


class Skip(Exception):
    """Something the case needs is missing: the case is skipped."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def need(*tools):
    """Skips the case unless every tool is on the PATH."""
    for tool in tools:
        if not shutil.which(tool):
            raise Skip(tool + ' is missing')


def wait(ready, what, timeout=30.0, poll=0.05):
    """Polls ready() until it gives a true value, and returns that value;
    fails once timeout seconds have passed."""
    end = time.monotonic() + timeout
    while True:
        value = ready()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure('gave up waiting for ' + what)
        time.sleep(poll)


def main(cases, usage, count, at):
    """The entry of a script whose count arguments name a case of cases at
    index at (from 0): the case runs with the other arguments, and the
    script exits 0 when it passed, 1 when a check failed or a command ran
    out of time, 77 when it was skipped. Any other arguments get the usage."""
    args = sys.argv[1:]
    if len(args) != count or args[at] not in cases:
        sys.exit('usage: %s\n  the case one of: %s' % (usage, ', '.join(cases)))
    case = cases[args.pop(at)]
    try:
        case(*args)
    except Skip as skip:
        print('skipped:', skip)
        sys.exit(SKIP)
    except (Failure, subprocess.TimeoutExpired) as failure:
        print('FAILED:', failure)
        sys.exit(1)
    print('passed')
