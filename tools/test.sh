#!/usr/bin/env bash
# Builds everything and runs every test: formatting, content linters, unit, render, bridge and
# scene tests, the same tests under the sanitizers, and a bounded fuzzing run of every reader of
# outside data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/bootstrap.sh

jobs=$(nproc)
status=0

echo "== format check"
if ! bash tools/format.sh --check; then
  echo "format check failed: run 'bash tools/format.sh' and commit the result"
  status=1
fi

echo "== build (dev)"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"

for lint in tools/lint/*.sh; do
  [ -e "$lint" ] || continue
  echo "== $(basename "$lint" .sh)"
  bash "$lint" build/dev || status=1
done

echo "== tests (dev)"
ctest --preset dev -j "$jobs" || status=1

# The same tests again, built with the address and undefined-behaviour sanitizers: a bad read,
# a leak or undefined behaviour fails the test that caused it.
echo "== build (asan)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"

echo "== tests (asan)"
ctest --preset asan -j "$jobs" || status=1

# Every reader of outside data (catalog, chart, layout, atlas, font, strings, pictures) under
# libFuzzer for a bounded time; a crash, a leak or a hang fails the run and names the input.
echo "== build (fuzz)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

echo "== fuzz (${BEATLING_FUZZ_SECONDS:-20} s per reader, all at once)"
bash tests/fuzz/run_fuzzers.sh build/fuzz "${BEATLING_FUZZ_SECONDS:-20}" || status=1

exit $status
