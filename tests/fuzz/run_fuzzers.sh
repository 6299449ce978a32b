#!/usr/bin/env bash
# Runs every reader's fuzz target for a bounded time, all at once, and fails when any of them
# finds an input that crashes, leaks, trips the undefined-behaviour checks or hangs.
#
#   bash tests/fuzz/run_fuzzers.sh [BUILD_DIR] [SECONDS]
#
# BUILD_DIR is the fuzz preset's folder (build/fuzz), SECONDS the time each target gets (20).
# Each target starts from its committed seeds in tests/fuzz/corpus/<name>/ and keeps what it
# finds in BUILD_DIR/fuzz-corpus/<name>/, so the source tree is never written. A failing input is
# saved as BUILD_DIR/fuzz-artifacts/<name>/crash-* (or leak-*, timeout-*); replay it with
#   BEATLING_FUZZ_LOG=1 BUILD_DIR/tests/fuzz/fuzz_<name> <that file>
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-build/fuzz}"
seconds="${2:-20}"

targets=(catalog chart layout atlas font strings picture)

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

pids=()
for name in "${targets[@]}"; do
  bin="$build/tests/fuzz/fuzz_$name"
  if [ ! -x "$bin" ]; then
    echo "fuzz: $bin is missing (build the fuzz preset first)"
    exit 1
  fi
  mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-artifacts/$name"
  rm -f "$build/fuzz-artifacts/$name"/*
  # -timeout: one input taking longer than that is a hang; -rss_limit_mb bounds memory.
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$name/" \
    "$build/fuzz-corpus/$name" "$here/corpus/$name" >"$build/fuzz-$name.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  name="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$name.log" | grep -o '[0-9]*$')
    cov=$(grep -o 'cov: [0-9]*' "$build/fuzz-$name.log" | tail -1)
    echo "fuzz $name: ok, ${runs:-?} inputs in ${seconds}s, ${cov:-cov: ?}"
  else
    status=1
    echo "fuzz $name: FAILED (log $build/fuzz-$name.log)"
    grep -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|SUMMARY' "$build/fuzz-$name.log" | head -5
    grep -E '^ +#[0-9]+ ' "$build/fuzz-$name.log" | head -15
    for artifact in "$build/fuzz-artifacts/$name"/*; do
      [ -e "$artifact" ] || continue
      echo "  input: $artifact  (replay: BEATLING_FUZZ_LOG=1 $build/tests/fuzz/fuzz_$name $artifact)"
    done
  fi
done
exit $status
