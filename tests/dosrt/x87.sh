#!/usr/bin/env bash
# The calculator's x87 precision: polynomials whose values lie far beyond
# 2^53, their reports compared with x87model, which forms every sum and
# product at the x87's working precision and rounds it to double where the
# calculator stores it.
#   x87.sh X87MODEL COUNT PROGRAM...
# PROGRAM is the calculator built as VANTSET.COM is (the same source and
# optimisation, x87 arithmetic) for the host: DOSBox cannot show this, as it
# emulates the x87 with plain doubles.
set -u
model=$1 count=$2; shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$model" 87 "$count" "$work" || exit 1
failed=0
for input in "$work"/P*.IN; do
  case=$(basename "$input" .IN)
  "$@" < "$input" | grep -E '^(d[1-7]| T): ' > "$work/$case.OUT"
  if ! cmp -s "$work/$case.OUT" "$work/$case.EXP"; then
    echo "$case ($(cat "$input")): report differs (expected, then got):"
    diff -u "$work/$case.EXP" "$work/$case.OUT" | cut -c1-200
    failed=$((failed + 1))
  fi
done
echo "$((count - failed)) of $count reports as the x87 computes them"
[ $failed = 0 ]
