#!/bin/sh
# Runs a fuzz target for a fixed number of inputs, from its seed corpus and a
# fixed seed, so that every run tries the same inputs.
#
#   run.sh TARGET CORPUS RUNS MAXLEN
#
# What the run adds to the corpus, and the target's own files (ENGINE.LOG),
# go to a directory that is removed afterwards, even when the target stops on
# a fault; an input that fails is kept in the current directory (crash-*,
# leak-*, timeout-*) and named in the output. libFuzzer's own exit status for
# a failure, 77, is what the tests take for skipped, so it is made 1.
set -u
target=$1 corpus=$2 runs=$3 maxlen=$4
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/tmp" || exit 1
TMPDIR=$work/tmp "$target" -seed=1 -runs="$runs" -max_len="$maxlen" -timeout=60 -error_exitcode=1 \
  -timeout_exitcode=1 -artifact_prefix="$PWD/" "$work/corpus" "$corpus"
