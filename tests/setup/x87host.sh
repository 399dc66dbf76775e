#!/usr/bin/env bash
# The x87 model's random polynomials beyond 2^53 through a calculator: each
# report must be the one that the model computes, standard error the
# warning exactly where the model rounds, the exit status 0.
#   x87host.sh X87MODEL SEED COUNT COMMAND [ARGS...]
set -u
model=$1 seed=$2 count=$3; shift 3
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
"$model" "$seed" "$count" "$work" || exit 1
failed=0 total=0
for input in "$work"/P*.IN; do
  total=$((total + 1))
  "$@" <"$input" >"$work/out" 2>"$work/err.raw"
  status=$?
  grep -E '^(d[0-9]| T: )' "$work/out" | tr -d '\r' >"$work/report"
  tr -d '\r' <"$work/err.raw" >"$work/err"
  if [ $status != 0 ] || ! cmp -s "$work/report" "${input%.IN}.EXP" || ! cmp -s "$work/err" "${input%.IN}.ERR"; then
    failed=$((failed + 1))
    echo "answers $(cat "$input"): exit status $status, report and standard error (expected, then got):"
    cat "${input%.IN}.EXP" "${input%.IN}.ERR" "$work/report" "$work/err"
  fi
done
echo "$((total - failed)) of $total of the model's reports as it computes them"
[ $failed = 0 ]
