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


class Menu:
    """The menu line as an expected screen draws it, given as its lines of
    text: the line (the lowest with the quit command), the first column of
    a command's word and the column of the marker cell right after it. The
    tests read the menu's places from the screens they compare with, so
    that only the engine writes them down."""

    def __init__(self, lines):
        self.line = max(y for y, text in enumerate(lines) if 'QUIT' in text)
        self.text = lines[self.line]

    def column(self, word):
        at = self.text.find(word)
        if at < 0:
            raise Failure('no %s on the menu line %r' % (word, self.text))
        return at

    def marker(self, word):
        return self.column(word) + len(word)

    def gap(self):
        """A blank cell between the first two commands."""
        first = len(self.text) - len(self.text.lstrip('\u2551\xba '))
        return self.text.index(' ', first)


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
