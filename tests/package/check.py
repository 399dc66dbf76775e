#!/usr/bin/env python3
"""What a user gets: the installed programs, the manual pages, the Debian
package and the DOS, Windows and web archives.

    check.py BUILD VERSION CHECK

BUILD is the build folder, VERSION the project's version; CHECK is one of
install, manpages, deb and archives (the last two read build/dist, which
the target `package` fills). Exits 77 when a tool a check needs is missing,
or when the build made no such package.
"""
import gzip
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path[:0] = [os.path.join(SOURCE, 'tests'), os.path.join(SOURCE, 'tests', 'terminal')]
import e2e  # noqa: E402  the tmux driver of the terminal tests
import testkit  # noqa: E402
from testkit import Skip, check, need  # noqa: E402


def run(*command, env=None, stdin=None):
    """Runs command; fails with its output unless it exits 0."""
    done = subprocess.run(command, capture_output=True, text=True, env=env, input=stdin)
    check(done.returncode == 0, '%s: status %d\n%s%s' % (
        ' '.join(command), done.returncode, done.stdout, done.stderr))
    return done.stdout


def files(root):
    """Every file under root, as paths relative to it."""
    return sorted(os.path.relpath(os.path.join(d, f), root)
                  for d, _, names in os.walk(root) for f in names)


# What cmake --install puts under the prefix, and nothing more.
INSTALLED = ['bin/vantor', 'bin/vantorset', 'share/doc/vantor/README.gz',
             'share/doc/vantor/changelog.gz', 'share/doc/vantor/copyright',
             'share/man/man1/vantor.1.gz', 'share/man/man1/vantorset.1.gz']

# The worked example of vantor(1), Y = X^2 from X = 10: T, row 1 and row 2
# keyed in, the log switched on, RUN mode, two turns.
EXAMPLE_KEYS = ['Left', 'Left', '1', '0', '0', 'Up', 'Left', '1', '9', 'Up', '2', 'F7', 'F5']


# What every user's document says, beside its own: how to key a number of
# several digits (the keys of Y = X^2 from X = 10 written out) and what
# ENGINE.LOG holds; the DOS one also how to get the programs onto the HP
# 95LX.
USERDOC = ['Left Left 1 0 0', 'Up Left 1 9', 'Up 2', 'ENGINE.LOG', '31 digits', '33 bytes a line',
           'after every turn']
# The DOS one also names the transfer software and its settings, the way to
# the palmtop's DOS prompt and the way back for ENGINE.LOG.
USERDOCS = {'README': USERDOC + ['vantorset', 'Shift+F5', 'F10', 'Ctrl+Z', 'man vantor'],
            'dos': USERDOC + ['HP 95LX', 'memory card', 'serial link', 'DOS prompt', 'Kermit',
                              '9600 baud', '8 data bits', 'no parity', '1 stop bit', 'Terminate All',
                              'COPY C:\\VANTOR\\ENGINE.LOG A:', 'send C:\\VANTOR\\ENGINE.LOG'],
            'win32': USERDOC}
# The widest line of each: the DOS one reads whole on the palmtop's screen of
# 40 columns.
WIDTHS = {'README': 79, 'dos': 40, 'win32': 79}


def userdoc(text, which):
    """A user's document says what USERDOCS asks, in lines no wider than
    its WIDTHS, with no word of the build's."""
    text = text.replace('\r\n', '\n')
    words = ' '.join(text.split())
    missing = [w for w in USERDOCS[which] if w not in words]
    check(not missing, '%s: the document does not say %s' % (which, missing))
    wide = [line for line in text.split('\n') if len(line) > WIDTHS[which]]
    check(not wide, '%s: lines wider than %d columns: %s' % (which, WIDTHS[which], wide))
    check(not re.search(r'cmake|test\.sh|build/', text), '%s: a developer\'s document' % which)


def gzipped(path):
    """The contents of a file as gzip -9n makes it: no name and no time
    inside, so the package is the same from one build to the next."""
    with open(path, 'rb') as f:
        data = f.read()
    check(data[:3] == b'\x1f\x8b\x08' and not data[3] & 0x08 and data[4:8] == b'\0\0\0\0',
          '%s: not compressed by gzip -n' % path)
    return gzip.decompress(data).decode()


def manpage(path):
    """The page rendered as man shows it, 80 columns wide."""
    # man's sandbox off: some containers refuse its seccomp filter.
    env = dict(os.environ, MANWIDTH='80', MAN_KEEP_FORMATTING='', LC_ALL='C.UTF-8',
               MAN_DISABLE_SECCOMP='1')
    return run('man', '-l', path, env=env)


def example(prefix):
    """The installed vantor in tmux: its first screen, the keys of the
    manual page's example, F10; ENGINE.LOG holds the lines that the page
    shows."""
    need('tmux', 'man')
    pane = e2e.Pane(os.path.join(prefix, 'bin', 'vantor'), 80, 25)
    try:
        pane.expect(e2e.fixture('pc-start.txt'), 'start-up', cursor=(51, 14))
        pane.keys(*EXAMPLE_KEYS)
        for t in (121, 144):
            pane.keys('F5')
            pane.wait(lambda: '%031d' % t in pane.screen()[14], 'T = %d' % t)
        pane.keys('F10')
        check(pane.status() == 0, 'F10: exit status %d' % pane.status())
        pane.restored()
        shown = re.findall(r'^ +(\d{31})$', manpage(os.path.join(
            prefix, 'share/man/man1/vantor.1.gz')), re.M)
        check(shown and pane.log() == b''.join(line.encode() + b'\r\n' for line in shown),
              'ENGINE.LOG holds %r, the manual page shows %r' % (pane.log(), shown))
    finally:
        pane.close()


def install(build, version):
    """cmake --install with a prefix and DESTDIR, and with a prefix alone:
    the same files each time, and the programs run from there."""
    with tempfile.TemporaryDirectory(prefix='vantor-install-') as tmp:
        destdir = os.path.join(tmp, 'destdir')
        run('cmake', '--install', build, '--prefix', '/usr',
            env=dict(os.environ, DESTDIR=destdir))
        elsewhere = os.path.join(tmp, 'elsewhere', 'vantor-%s' % version)
        run('cmake', '--install', build, '--prefix', elsewhere,
            env={k: v for k, v in os.environ.items() if k != 'DESTDIR'})
        for top, prefix in ((destdir, 'usr'), (os.path.dirname(elsewhere), 'vantor-' + version)):
            check(files(top) == [prefix + '/' + f for f in INSTALLED],
                  'installed in %s: %s' % (top, files(top)))
            root = os.path.join(top, prefix)
            userdoc(gzipped(os.path.join(root, 'share/doc/vantor/README.gz')), 'README')
            for name in ('square', 'eofcoef'):
                run('bash', os.path.join(SOURCE, 'tests/setup/dialogue.sh'),
                    os.path.join(SOURCE, 'tests/setup/dialogues'), name,
                    os.path.join(root, 'bin', 'vantorset'))
        example(elsewhere)


def manpages(build, version):
    """Both pages: groff has nothing to warn of, lexgrog finds the NAME
    line, man shows every section and the version; the calculator's example
    is its real dialogue."""
    need('groff', 'lexgrog', 'man')
    sections = ['NAME', 'SYNOPSIS', 'DESCRIPTION', 'EXIT STATUS', 'SIGNALS', 'FILES',
                'EXAMPLES', 'SEE ALSO']
    pages = {'vantor': ['LAYOUTS', 'KEYS', 'ENGINE.LOG', 'ENVIRONMENT'],
             'vantorset': ['THE DIALOGUE', 'SETTINGS THAT ARE NOT EXACT']}
    for name, own in pages.items():
        page = os.path.join(build, 'package', name + '.1')
        groff = subprocess.run(['groff', '-man', '-ww', '-z', page], capture_output=True, text=True)
        check(groff.returncode == 0 and not groff.stderr, 'groff on %s: %s' % (name, groff.stderr))
        whatis = run('lexgrog', page + '.gz')
        check(re.match(r'^%s: "%s - \S.*"$' % (re.escape(page + '.gz'), name), whatis.strip()),
              'lexgrog: %r' % whatis)
        shown = manpage(page + '.gz')
        missing = [s for s in sections + own if not re.search('^%s$' % re.escape(s), shown, re.M)]
        check(not missing, '%s(1) lacks %s' % (name, missing))
        check('Vantor %s' % version in shown.splitlines()[-1], '%s(1): no version' % name)

    # The transcript of vantorset(1): the program's own output with each
    # answer shown after its question, as a terminal echoes it, and a run of
    # empty lines as one, as man shows it.
    answers = ['2', '0', '0', '1', '10']
    prompts = ['(2-7)? ', 'constant: ', '1st order term: ', '2nd order term: ', 'X? ']
    output = run(os.path.join(build, 'vantorset'), stdin=' '.join(answers) + '\n')
    echoed, at = '', 0
    for prompt, answer in zip(prompts, answers):
        end = output.index(prompt, at) + len(prompt)
        echoed += output[at:end] + answer + '\n'
        at = end
    echoed = re.sub(r'\n\n\n+', '\n\n', echoed + output[at:])
    shown = manpage(os.path.join(build, 'package', 'vantorset.1.gz'))
    transcript = shown.split('$ vantorset\n', 1)[-1].split('\n\n       Key ', 1)[0]
    transcript = '\n'.join(line[11:] for line in transcript.split('\n')) + '\n'
    check(transcript == echoed, 'vantorset(1) shows\n%s\nthe program says\n%s' % (transcript, echoed))


def deb(build, version):
    """The .deb: its name, fields, files, modes, the shared libraries it
    depends on, no trace of the build folder inside, its licence, and
    lintian's verdict, the usual hardening included."""
    need('dpkg-deb', 'lintian', 'file')
    arch = run('dpkg', '--print-architecture').strip()
    path = os.path.join(build, 'dist', 'vantor_%s_%s.deb' % (version, arch))
    if not os.path.exists(path):
        raise Skip('no Debian package was made (dpkg-shlibdeps is missing)')
    fields = {f: run('dpkg-deb', '-f', path, f).strip()
              for f in ('Package', 'Version', 'Architecture', 'Depends')}
    check(fields['Package'] == 'vantor' and fields['Version'] == version
          and fields['Architecture'] == arch, 'fields: %s' % fields)
    depends = [d.split()[0] for d in fields['Depends'].split(', ')]
    check('libncursesw6' in depends and 'libc6' in depends, 'Depends: %s' % fields['Depends'])

    listed = {}
    for line in run('dpkg-deb', '-c', path).splitlines():
        mode, owner, _, _, _, name = line.split(None, 5)
        check(owner == 'root/root', '%s belongs to %s' % (name, owner))
        if not mode.startswith('d'):
            listed[name] = mode
    want = {'./usr/' + f: '-rwxr-xr-x' if f.startswith('bin/') else '-rw-r--r--'
            for f in INSTALLED}
    check(listed == want, 'the package holds %s' % listed)

    with tempfile.TemporaryDirectory(prefix='vantor-deb-') as tmp:
        run('dpkg-deb', '-x', path, tmp)
        traces = [build.encode(), SOURCE.encode()]
        for name in files(tmp):
            with open(os.path.join(tmp, name), 'rb') as f:
                data = f.read()
            if name.endswith('.gz'):
                data = gzip.decompress(data)
            check(not any(t in data for t in traces), '%s names the build folders' % name)
        for program in ('vantor', 'vantorset'):
            kind = run('file', '-b', os.path.join(tmp, 'usr/bin', program))
            check(kind.startswith('ELF') and ', stripped' in kind, '%s: %s' % (program, kind))
        licence(os.path.join(tmp, 'usr/share/doc/vantor/copyright'))
        userdoc(gzipped(os.path.join(tmp, 'usr/share/doc/vantor/README.gz')), 'README')

    # Info tags shown too: the hardening ones are of that level.
    lintian = subprocess.run(['lintian', '--fail-on', 'error', '--display-info', path],
                             capture_output=True, text=True)
    tags = lintian.stdout.splitlines()
    errors = [line for line in tags if line.startswith('E:')]
    check(lintian.returncode == 0 and not errors, 'lintian:\n%s%s' % (lintian.stdout, lintian.stderr))
    unhardened = [line for line in tags if re.search(r' hardening-no-(bindnow|fortify-functions) ', line)]
    check(not unhardened, 'built without the usual hardening:\n%s' % '\n'.join(unhardened))


def licence(copyright):
    """The package's copyright file in Debian's machine-readable format:
    every file under the Expat licence, whose stand-alone paragraph holds
    the permission notice of the LICENSE file word for word."""
    with open(copyright) as f:
        paragraphs = f.read().strip().split('\n\n')
    fields = [dict(re.findall(r'^([A-Za-z-]+): ?(.*)$', p, re.M)) for p in paragraphs]
    check(fields[0].get('Format', '').startswith(
        'https://www.debian.org/doc/packaging-manuals/copyright-format/1.0'),
        'copyright: no machine-readable Format line')
    files = [f for f in fields if 'Files' in f]
    check(files and all(f.get('License') == 'Expat' and f.get('Copyright') for f in files),
          'copyright: files not under Expat: %s' % files)
    text = [p for p in paragraphs if p.startswith('License: Expat\n')]
    check(len(text) == 1, 'copyright: no stand-alone Expat paragraph')
    body = ' '.join(line.strip() for line in text[0].split('\n')[1:] if line.strip() != '.')
    with open(os.path.join(SOURCE, 'LICENSE')) as f:
        notice = f.read().split('\n\n', 2)[2]
    check(' '.join(notice.split()) == ' '.join(body.split()),
          'copyright: the Expat text is not the permission notice of LICENSE')


def dosname(path):
    return all(re.match(r'^[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$', part) for part in path.split('/'))


# Each archive: its folder and its programs, which the build makes in the
# folder of the archive's name. The folders differ in more than case, so
# that the archives unpack side by side where case is not told apart.
ARCHIVES = {'dos': ('VANTOR', ['VANTOR.COM', 'VANTSET.COM']),
            'win32': ('Vantor32', ['Vantor32.exe', 'VantorSet32.exe']),
            'web': ('vantor-web', [])}


def pesections(data):
    """A PE program's section names and its COFF symbol count, from its
    headers. A long section name (.debug_info, say) stands as /N, an offset
    into the string table after the symbols."""
    at = struct.unpack_from('<I', data, 0x3C)[0]
    check(data[at:at + 4] == b'PE\0\0', 'not a PE program')
    count, _, _, symbols, optional = struct.unpack_from('<HIIIH', data, at + 6)
    table = at + 24 + optional
    return [data[table + 40 * i:table + 40 * i + 8].rstrip(b'\0').decode() for i in range(count)], symbols


def archive(build, version, which):
    folder, programs = ARCHIVES[which]
    path = os.path.join(build, 'dist', 'vantor-%s-%s.zip' % (version, which))
    if not all(os.path.exists(os.path.join(build, which, p)) for p in programs):
        raise Skip('no %s programs in this build' % which)
    with zipfile.ZipFile(path) as z:
        names = sorted(n for n in z.namelist() if not n.endswith('/'))
        want = sorted(folder + '/' + n for n in programs + ['README.TXT', 'LICENSE'])
        check(names == want, '%s holds %s' % (path, names))
        if which == 'dos':
            check(all(dosname(n) for n in names), 'not 8.3 names: %s' % names)
        for name in programs:
            with open(os.path.join(build, which, name), 'rb') as f:
                check(z.read(folder + '/' + name) == f.read(), '%s is not the built program' % name)
        readme = z.read(folder + '/README.TXT')
        licence = z.read(folder + '/LICENSE')
    for name, text in (('README.TXT', readme), ('LICENSE', licence)):
        check(text.isascii() and text.endswith(b'\r\n')
              and text.count(b'\n') == text.count(b'\r\n') == text.count(b'\r'),
              '%s: %s is not ASCII text in CR LF lines' % (which, name))
    with open(os.path.join(SOURCE, 'LICENSE'), 'rb') as f:
        check(licence == f.read().replace(b'\n', b'\r\n'), '%s: LICENSE is not the LICENSE file' % which)
    text = readme.decode()
    check(all(n in text for n in programs) and version in text,
          '%s: README.TXT names neither its programs nor the version' % which)
    userdoc(text, which)
    if which == 'win32':
        need('file')
        with tempfile.TemporaryDirectory(prefix='vantor-zip-') as tmp:
            with zipfile.ZipFile(path) as z:
                z.extractall(tmp)
            for name in programs:
                kind = run('file', '-b', os.path.join(tmp, folder, name))
                check(kind.startswith('PE32 executable (console) Intel 80386'),
                      '%s: %s' % (name, kind))
                with open(os.path.join(tmp, folder, name), 'rb') as f:
                    data = f.read()
                sections, symbols = pesections(data)
                debug = [n for n in sections if n.startswith(('/', '.debug'))]
                check(not debug and symbols == 0, '%s is not stripped: %d symbols, sections %s' % (
                    name, symbols, sections))
                print('%s: %d bytes, sections %s' % (name, len(data), ' '.join(sections)))


def webarchive(build, version):
    """The web page's folder as the build made it, every file the same, and
    the licence beside it."""
    web = os.path.join(build, 'web')
    if not os.path.exists(os.path.join(web, 'index.html')):
        raise Skip('no web page in this build')
    folder = ARCHIVES['web'][0]
    path = os.path.join(build, 'dist', 'vantor-%s-web.zip' % version)
    with zipfile.ZipFile(path) as z:
        names = sorted(n for n in z.namelist() if not n.endswith('/'))
        built = files(web)
        other = [n for n in built if os.path.splitext(n)[1] not in ('.html', '.css', '.js', '.png', '.webmanifest')]
        check(not other, 'the web page\'s folder holds files that are no part of a page: %s' % other)
        want = sorted(['%s/%s' % (folder, n) for n in built] + [folder + '/LICENSE'])
        check(names == want, '%s holds %s, the build %s' % (path, names, built))
        for name in built:
            with open(os.path.join(web, name), 'rb') as f:
                check(z.read('%s/%s' % (folder, name)) == f.read(), '%s is not the built file' % name)
        with open(os.path.join(SOURCE, 'LICENSE'), 'rb') as f:
            check(z.read(folder + '/LICENSE') == f.read(), 'the web archive: LICENSE differs')


def archives(build, version):
    """The DOS, Windows and web archives: their files and nothing else, the
    programs as built, 8.3 names for DOS, README.TXT in CR LF, each in a
    folder of its own whatever the case, the Windows programs stripped."""
    folders = [f.lower() for f, _ in ARCHIVES.values()]
    check(len(set(folders)) == len(folders), 'archives share a folder: %s' % folders)
    skipped = []
    for which in ARCHIVES:
        try:
            if which == 'web':
                webarchive(build, version)
            else:
                archive(build, version, which)
        except Skip as skip:
            skipped.append(str(skip))
    if skipped:
        raise Skip('; '.join(skipped))


CHECKS = {f.__name__: f for f in (install, manpages, deb, archives)}


if __name__ == '__main__':
    testkit.main(CHECKS, 'check.py BUILD VERSION CHECK', 3, 2)
