#!/usr/bin/env bash
# RTCHECK.COM in DOSBox: dosrt's start-up, registers, far memory, files and
# formatting checked from inside DOS, and whole numbers computed on the x87
# compared with exact arithmetic.
#   rtcheck.sh DOSDIR (the folder with RTCHECK.COM)
set -u
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1/RTCHECK.COM" "$work/" || exit 1
printf 'Q\000;  word 42\r\n' > "$work/KEYS.IN"
# DOSBox opens a redirection even when the IF is false: append only.
printf 'RTCHECK.COM < KEYS.IN > OUT.TXT\r\nIF ERRORLEVEL 1 ECHO 1>> RC.TXT\r\n' > "$work/RUN.BAT"
"$here/../setup/dosbox.sh" "$work" RUN.BAT || exit $?

out=$work/OUT.TXT
fail=0
[ -f "$out" ] || { echo "RTCHECK.COM wrote nothing"; exit 1; }
tr -d '\r' < "$out" | grep -v '^ok ' | grep -v ' = ' | grep -v '^checks passed'
grep -q '^FAIL' "$out" && fail=1
[ -s "$work/RC.TXT" ] && { echo "exit status not 0"; fail=1; }
last=$(tail -c 40 "$out" | tr -d '\r' | tail -n 1)
case $last in
  "checks passed: "*) echo "$last" ;;
  *) echo "the last line, unflushed at exit, is missing"; fail=1 ;;
esac
set -- "$(python3 -c 'print(3 * 2**200)')" "$(python3 -c 'print(-7**18 * 2**100)')" "$(python3 -c 'print("%.20f" % (1/3))')"
for want in "3*2^200 = $1" "-7^18*2^100 = $2" "1/3 = $3"; do
  tr -d '\r' < "$out" | grep -qxF -e "$want" || { echo "missing: $want"; fail=1; }
done
[ $fail = 0 ] && echo "dosrt checks in DOSBox passed"
exit $fail
