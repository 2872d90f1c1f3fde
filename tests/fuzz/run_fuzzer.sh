#!/usr/bin/env bash
# Runs one libFuzzer program for a fixed time from its committed seed corpus, with a fixed
# seed so that a failure in CI is the same failure on a desk:
#
#   run_fuzzer.sh FUZZER CORPUS SECONDS [libFuzzer options...]
#
# What it finds new goes to a scratch corpus, never into the committed one; a failing input is
# kept as crash-* in the current folder (add it to CORPUS once mended, so it stays a test).
set -euo pipefail
fuzzer=$1 corpus=$2 seconds=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# ASan's leak check stays on; -rss_limit_mb keeps an input that eats memory a failure.
"$fuzzer" -max_total_time="$seconds" -seed=1 -rss_limit_mb=2048 -timeout=10 \
  -print_final_stats=1 "$@" "$scratch" "$corpus"
