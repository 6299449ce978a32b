#!/usr/bin/env bash
# Builds everything and runs every test: formatting, the Python tools' lint, content linters,
# unit, render, bridge and scene tests, the browser build in a real browser, the same tests under
# the sanitizers, and a bounded fuzzing run of every reader of outside data. Ends with one summary: each stage with its counts and time, the names of what
# failed, and a last line "N passed, N failed". Exits non-zero when anything failed.
#
# Each stage's full output stays above the summary; a failing build skips only the tests that
# need it.
set -uo pipefail
cd "$(dirname "$0")/.."
if ! bash tools/bootstrap.sh; then
  echo "bootstrap failed: the packages above could not be installed"
  echo "0 passed, 1 failed"
  exit 1
fi

jobs=$(nproc)
logs=build/test-logs
mkdir -p "$logs"

summary_rows=()
failed_names=()
total_passed=0
total_failed=0

# record STAGE PASSED FAILED SECONDS [FAILED NAME ...]
record() {
  local stage=$1 passed=$2 failed=$3 seconds=$4
  shift 4
  summary_rows+=("$(printf '%-16s %5d passed, %3d failed  %6d s' "$stage" "$passed" "$failed" "$seconds")")
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  local name
  for name in "$@"; do failed_names+=("$stage: $name"); done
}

# Runs a command, showing its output and keeping a copy in $logs/NAME.log; answers its status.
run_logged() {
  local name=$1
  shift
  "$@" 2>&1 | tee "$logs/$name.log"
  return "${PIPESTATUS[0]}"
}

# One check that passes or fails as a whole.
check_stage() {
  local stage=$1
  shift
  local start=$SECONDS
  echo "== $stage"
  if run_logged "$stage" "$@"; then
    record "$stage" 1 0 $((SECONDS - start))
    return 0
  fi
  record "$stage" 0 1 $((SECONDS - start)) "$stage"
  return 1
}

# build PRESET: configures and builds; a failure counts as one failed stage.
build_preset() {
  local preset=$1
  local start=$SECONDS
  echo "== build ($preset)"
  if run_logged "build-$preset" bash -c "cmake --preset $preset >/dev/null && cmake --build --preset $preset -j $jobs"; then
    return 0
  fi
  record "build ($preset)" 0 1 $((SECONDS - start)) "the $preset build (see $logs/build-$preset.log)"
  return 1
}

# ctest_stage STAGE PRESET: every test of a preset, counted from ctest's own report.
ctest_stage() {
  local stage=$1 preset=$2
  local start=$SECONDS
  echo "== $stage"
  run_logged "$stage" ctest --preset "$preset" -j "$jobs"
  local log="$logs/$stage.log"
  local line total failed
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    record "$stage" 0 1 $((SECONDS - start)) "ctest did not report (see $log)"
    return
  fi
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
  local names=()
  mapfile -t names < <(sed -n '/The following tests FAILED:/,$p' "$log" | sed -nE 's/^[[:space:]]+[0-9]+ - (.*)$/\1/p')
  record "$stage" $((total - failed)) "$failed" $((SECONDS - start)) "${names[@]}"
}

# The fuzzers, one count each.
fuzz_stage() {
  local start=$SECONDS
  local seconds=${BEATLING_FUZZ_SECONDS:-20}
  echo "== fuzz ($seconds s per reader, all at once)"
  run_logged fuzz bash tests/fuzz/run_fuzzers.sh build/fuzz "$seconds"
  local passed failed names=()
  passed=$(grep -cE '^fuzz [a-z]+: ok' "$logs/fuzz.log")
  failed=$(grep -cE '^fuzz [a-z]+: FAILED' "$logs/fuzz.log")
  mapfile -t names < <(sed -nE 's/^fuzz ([a-z]+): FAILED.*/fuzz_\1/p' "$logs/fuzz.log")
  if [ "$passed" -eq 0 ] && [ "$failed" -eq 0 ]; then
    failed=1
    names=("the fuzzers did not run (see $logs/fuzz.log)")
  fi
  record fuzz "$passed" "$failed" $((SECONDS - start)) "${names[@]}"
}

# The browser build and its tests in Debian's chromium, counted from node's test report.
web_stage() {
  local start=$SECONDS
  echo "== web (browser build and tests)"
  run_logged web bash tools/web/test.sh
  local rc=$? log="$logs/web.log" passed failed names=()
  passed=$(sed -nE 's/^[^a-z]*pass ([0-9]+)$/\1/p' "$log" | tail -n 1)
  failed=$(sed -nE 's/^[^a-z]*fail ([0-9]+)$/\1/p' "$log" | tail -n 1)
  mapfile -t names < <(sed -nE 's/^✖ (.*) \([0-9.]+m?s\)$/\1/p' "$log" | sort -u)
  if [ -z "$passed" ] || [ -z "$failed" ]; then
    passed=${passed:-0}
    failed=1
    names=("the browser build or its tests did not run (see $log)")
  elif [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ]; then
    failed=1
    names=("tools/web/test.sh failed after its tests (see $log)")
  fi
  record web "$passed" "$failed" $((SECONDS - start)) "${names[@]}"
}

run_start=$SECONDS

check_stage format bash tools/format.sh --check ||
  echo "format check failed: run 'bash tools/format.sh' and commit the result"

# Debian's pyflakes over the Python tools and their tests: unused or undefined names, imports
# that shadow, and the like. It needs no build.
check_stage pyflakes /usr/bin/python3 -m pyflakes tools tests ||
  echo "pyflakes found faults: '/usr/bin/python3 -m pyflakes tools tests' lists them"

if build_preset dev; then
  for lint in tools/lint/*.sh; do
    [ -e "$lint" ] || continue
    check_stage "$(basename "$lint" .sh)" bash "$lint" build/dev
  done
  ctest_stage "tests (dev)" dev
  # The browser's pictures are compared with the dev launcher's.
  web_stage
fi

# The same tests again, built with the address and undefined-behaviour sanitizers: a bad read,
# a leak or undefined behaviour fails the test that caused it.
if build_preset asan; then
  ctest_stage "tests (asan)" asan
fi

# Every reader of outside data (catalog, chart, layout, atlas, font, strings, pictures) under
# libFuzzer for a bounded time; a crash, a leak or a hang fails the run and names the input.
if build_preset fuzz; then
  fuzz_stage
fi

echo
echo "== summary ($(( (SECONDS - run_start) / 60 )) min $(( (SECONDS - run_start) % 60 )) s; full logs in $logs/)"
printf '%s\n' "${summary_rows[@]}"
if [ ${#failed_names[@]} -gt 0 ]; then
  echo "failed:"
  printf '  %s\n' "${failed_names[@]}"
fi
echo "$total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
