#!/usr/bin/env bash
# The smallest dosrt program in DOSBox: formatted output through DOS, with
# CR LF line ends, and main's result as the exit status.
#   hello.sh DOSDIR (the folder with HELLO.COM)
set -u
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1/HELLO.COM" "$work/"
# DOSBox opens a redirection even when the IF is false: append only.
printf 'HELLO.COM > OUT.TXT\r\nIF ERRORLEVEL 3 ECHO 3>> RC.TXT\r\nIF ERRORLEVEL 4 ECHO more>> RC.TXT\r\n' > "$work/RUN.BAT"
"$here/../setup/dosbox.sh" "$work" RUN.BAT || exit $?
fail=0
printf 'hello from DOS, 16\r\n' | cmp - "$work/OUT.TXT" || { echo "wrong output:"; od -c "$work/OUT.TXT"; fail=1; }
[ "$(tr -d '\r\n' < "$work/RC.TXT")" = 3 ] || { echo "exit status is not 3"; fail=1; }
[ $fail = 0 ] && echo "HELLO.COM ran in DOSBox"
exit $fail
