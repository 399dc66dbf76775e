#!/usr/bin/env bash
# Runs one calculator dialogue and compares what the program prints, byte for
# byte, with the expected transcript.
#
#   dialogue.sh DIR NAME COMMAND [ARGS...]
#
# DIR/NAME.in is fed on standard input. Standard output must equal
# DIR/NAME.out, and standard error DIR/NAME.err, or be empty where there is
# none. The exit status must be the number in DIR/NAME.status (1 where input
# ends early), or 0 where there is none. Carriage returns are dropped from
# both outputs first, so a program that ends its lines with CR LF compares
# the same.
set -u
dir=$1 name=$2; shift 2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

"$@" <"$dir/$name.in" >"$tmp/out.raw" 2>"$tmp/err.raw"
status=$?
tr -d '\r' <"$tmp/out.raw" >"$tmp/out"
tr -d '\r' <"$tmp/err.raw" >"$tmp/err"

fail=0
if ! cmp -s "$tmp/out" "$dir/$name.out"; then
  echo "$name: standard output differs (expected, then got):"
  diff -u "$dir/$name.out" "$tmp/out" | cut -c1-200
  fail=1
fi
want_err=/dev/null want_status=0
[ -e "$dir/$name.err" ] && want_err=$dir/$name.err
[ -e "$dir/$name.status" ] && want_status=$(cat "$dir/$name.status")
if ! cmp -s "$tmp/err" "$want_err"; then
  echo "$name: standard error differs (expected, then got):"
  diff -u "$want_err" "$tmp/err"
  fail=1
fi
if [ "$status" != "$want_status" ]; then
  echo "$name: exit status $status, expected $want_status"
  fail=1
fi
exit $fail
