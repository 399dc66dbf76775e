#!/usr/bin/env bash
# The calculator's dialogues through VANTSET.COM in DOSBox, one DOSBox run
# for all of them. Each NAME.in of each DIALOGUEDIR is fed twice through DOS
# redirection, as it stands and with CR LF line ends; standard output, with
# its CRs dropped, must equal NAME.out, and the exit status the one in
# NAME.status (1 where input ends early), or 0 where there is none. (The DOS
# shell cannot redirect standard error, so its text is not compared here.)
#   vantset.sh DOSDIR DIALOGUEDIR...
set -u
here=$(dirname "$0")
com=$1/VANTSET.COM
shift
[ -f "$com" ] || { echo "missing $com"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$com" "$work/"
inputs=()
for dir in "$@"; do
  inputs+=("$dir"/*.in)
done
names=()  # each dialogue's path without .in
i=0
for input in "${inputs[@]}"; do
  name=${input%.in}
  names+=("$name")
  for variant in L C; do
    case=$(printf '%s%03d' $variant $i)
    if [ $variant = L ]; then cp "$input" "$work/$case.IN"; else sed 's/$/\r/' "$input" > "$work/$case.IN"; fi
    printf 'VANTSET.COM < %s.IN > %s.OUT\r\n' "$case" "$case"
    # DOSBox opens a redirection even when the IF is false: append only.
    printf 'IF ERRORLEVEL 1 ECHO 1>> %s.RC\r\n' "$case"
    printf 'IF ERRORLEVEL 2 ECHO or more>> %s.RC\r\n' "$case"
  done >> "$work/RUN.BAT"
  i=$((i + 1))
done
((${#names[@]})) || { echo "no dialogues in $*"; exit 1; }
"$here/dosbox.sh" "$work" RUN.BAT 300 || exit $?

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  want=0
  [ -e "$name.status" ] && want=$(cat "$name.status")
  for variant in L C; do
    case=$(printf '%s%03d' $variant $i)
    label="$(basename "$name") ($([ $variant = L ] && echo "LF input" || echo "CR LF input"))"
    if [ ! -f "$work/$case.OUT" ]; then
      echo "$label: no output"; failed=$((failed + 1)); continue
    fi
    got=$(tr -d '\r\n' < "$work/$case.RC" 2>/dev/null)
    got=${got:-0}
    bad=0
    if ! tr -d '\r' < "$work/$case.OUT" | cmp -s - "$name.out"; then
      echo "$label: standard output differs (expected, then got):"
      tr -d '\r' < "$work/$case.OUT" | diff -u "$name.out" - | cut -c1-200
      bad=1
    fi
    if [ "$got" != "$want" ]; then
      echo "$label: exit status $got, expected $want"; bad=1
    fi
    failed=$((failed + bad))
  done
done
total=$((2 * ${#names[@]}))
echo "VANTSET.COM in DOSBox: $((total - failed)) of $total dialogue runs as expected"
[ $failed = 0 ]
