#!/usr/bin/env bash
# Runs one calculator dialogue and compares what the program prints, byte for
# byte, with the expected transcript.
#
#   dialogue.sh DIR NAME COMMAND [ARGS...]
#
# DIR/NAME.in is fed on standard input. Standard output must equal
# DIR/NAME.out. If DIR/NAME.err exists, standard error must equal it and the
# exit status must be 1 (input ended early); otherwise standard error must be
# empty and the exit status 0. Carriage returns are dropped from both outputs
# first, so a program that ends its lines with CR LF compares the same.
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
if [ -e "$dir/$name.err" ]; then
  want_status=1 want_err=$dir/$name.err
else
  want_status=0 want_err=/dev/null
fi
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
