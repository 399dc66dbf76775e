#!/usr/bin/env bash
# The x87 model's random polynomials beyond 2^53 through a calculator: each
# report must be the one that the model computes, the exit status 0.
#   x87host.sh X87MODEL SEED COUNT COMMAND [ARGS...]
set -u
model=$1 seed=$2 count=$3; shift 3
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
"$model" "$seed" "$count" "$work" || exit 1
failed=0 total=0
for input in "$work"/P*.IN; do
  total=$((total + 1))
  "$@" <"$input" >"$work/out" 2>/dev/null
  status=$?
  grep -E '^(d[0-9]| T: )' "$work/out" | tr -d '\r' >"$work/report"
  if [ $status != 0 ] || ! cmp -s "$work/report" "${input%.IN}.EXP"; then
    failed=$((failed + 1))
    echo "answers $(cat "$input"): exit status $status, report (expected, then got):"
    cat "${input%.IN}.EXP" "$work/report"
  fi
done
echo "$((total - failed)) of $total of the model's reports as it computes them"
[ $failed = 0 ]
