#!/usr/bin/env bash
# Fails when a layout under assets/ is broken: not JSON, not our layout format, a property of
# the wrong type or class, an unknown key, a timeline that names a missing sequence, or a
# sub-layout that is missing or embeds itself. Every problem is printed as
# "file: JSON path: message". Usage: tools/lint/layouts.sh <build-dir>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$here/../.."
build="${1:?usage: tools/lint/layouts.sh <build-dir>}"
lint="$build/tools/layoutlint/beatling_layoutlint"
if [ ! -x "$lint" ]; then
  cmake --build "$build" --target beatling_layoutlint >/dev/null
fi
mapfile -t layouts < <(find "${LAYOUT_ROOT:-$repo/assets}" -name '*.ccbi' -type f | sort)
if [ ${#layouts[@]} -eq 0 ]; then
  echo "no layout files to check"
  exit 0
fi
exec "$lint" --root "${LAYOUT_ROOT:-$repo/assets}" "${layouts[@]}"
