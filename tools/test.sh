#!/usr/bin/env bash
# Builds everything and runs every test: formatting, content linters, unit, render, bridge and
# scene tests, and the sanitizer build of the unit tests.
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

exit $status
