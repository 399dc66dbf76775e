#!/usr/bin/env python3
"""The POSIX programs' command line.

    options.py VANTOR VANTORSET VERSION

--help and -h: what the program does and the manual page's name on standard
output, status 0, beginning with the usage line; --version: the name and
VERSION; any other argument, or more than one, that same usage line on
standard error and status 2 (each program first names, in a line of its
own, the argument it did not understand), with nothing on standard output
and nothing started (the engine never touches the terminal, the calculator
never asks a question). The engine's --settings and --log without a file
name are refused so too, and a report that cannot be read in one line
alone. The calculator's --exact runs the dialogue, with the exact report."""
import os
import subprocess
import sys
import tempfile

USAGE = {'vantor': 'Usage: vantor [--settings FILE] [--log FILE] | -h | --help | --version\n',
         'vantorset': 'Usage: vantorset [--exact] [-h | --help | --version]\n'}
# Words each program's help must give: the keys or the dialogue, the manual.
HELPWORDS = {'vantor': ['F5', 'Shift+F5', 'F10', 'RUN mode', 'vantor(1)'],
             'vantorset': ['2 to 7', 'X', 'standard input', 'vantorset(1)']}
WRONG = [['-H'], ['-help'], ['--helpx'], ['--HELP'], ['help'], ['-'], [''], ['--'], ['--help', '--version'],
         ['--version', 'x']]
# The engine's own: (arguments, the line that names what is wrong, whether
# the usage line follows it).
ENGINE = [(['--versio'], "vantor: argument '--versio' not understood", True),
          (['-V'], "vantor: argument '-V' not understood", True),
          (['--settings=x', '-v'], "vantor: argument '-v' not understood", True),
          (['--log', 'x', '--help'], 'vantor: --help takes no other argument', True),
          (['--settings'], 'vantor: --settings needs a file name', True),
          (['--log='], 'vantor: --log needs a file name', True),
          (['--settingsx', 'a'], "vantor: argument '--settingsx' not understood", True),
          (['--settings', 'missing.txt'], 'vantor: cannot read missing.txt: No such file or directory', False)]
# The calculator's own, in the same form.
CALCULATOR = [(['-x'], "vantorset: argument '-x' not understood", True),
              (['--exact', '--exactly'], "vantorset: argument '--exactly' not understood", True),
              (['--exact', '--help'], 'vantorset: --help takes no other argument', True),
              (['-X'], "vantorset: argument '-X' not understood", True)]
OWN = {'vantor': ENGINE, 'vantorset': CALCULATOR}


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    version = sys.argv[3]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for path in sys.argv[1:3]:
            name = os.path.basename(path)
            usage = USAGE[name]

            def run(args):
                # No terminal and an input that would answer the calculator:
                # a program that went on past its options would show it.
                return subprocess.run([path] + args, input=b'2 0 0 1 10\n', capture_output=True,
                                      cwd=work, env=dict(os.environ, TERM='dumb'), timeout=30)

            def fail(args, what, r):
                failures.append('%s %r: %s (status %d, stdout %r, stderr %r)' % (
                    name, args, what, r.returncode, r.stdout[:200], r.stderr[:200]))

            usage = USAGE[name]
            r = run(['--help'])
            out = r.stdout.decode()
            if r.returncode != 0 or r.stderr or not out.startswith(usage):
                fail(['--help'], 'not the help', r)
            if run(['-h']).stdout != r.stdout:
                fail(['-h'], 'not the same help as --help', run(['-h']))
            missing = [w for w in HELPWORDS[name] if w not in out]
            if missing:
                fail(['--help'], 'the help lacks %s' % missing, r)
            if len(out.splitlines()) > 24 or max(len(line) for line in out.splitlines()) > 79:
                fail(['--help'], 'the help does not fit an 80x24 terminal', r)

            r = run(['--version'])
            if (r.returncode, r.stdout, r.stderr) != (0, ('%s %s\n' % (name, version)).encode(), b''):
                fail(['--version'], 'not the version', r)

            for args in WRONG:
                r = run(args)
                named = r.stderr.split(b'\n')[0] + b'\n'
                prefix = name.encode() + b': '
                if not named.startswith(prefix) or args[0].encode() not in named[len(prefix):]:
                    fail(args, 'the argument is not named', r)
                if (r.returncode, r.stdout, r.stderr) != (2, b'', named + usage.encode()):
                    fail(args, 'not refused with the usage line', r)
            for args, line, withusage in OWN[name]:
                r = run(args)
                said = line + '\n' + (usage if withusage else '')
                if (r.returncode, r.stdout, r.stderr) != (2, b'', said.encode()):
                    fail(args, 'not refused with %r' % said, r)
            if name == 'vantorset':
                r = run(['--exact'])
                if r.returncode != 0 or r.stderr or not r.stdout.endswith(b'd2: 2\nd1: 19\n T: 100\n'):
                    fail(['--exact'], 'not the exact report', r)
        if os.listdir(work):
            failures.append('files left behind: %s' % os.listdir(work))
    for f in failures:
        print('FAILED:', f)
    if not failures:
        print('passed: --help, --version and %d wrong command lines for each program, %d more for the engine,'
              ' %d more and --exact for the calculator' % (len(WRONG), len(ENGINE), len(CALCULATOR)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
