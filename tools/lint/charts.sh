#!/usr/bin/env bash
# Fails when a chart of the demo content is broken: bad JSON or fields, times out of order,
# a note in a song's first 2 s, unpaired held notes or drum marks, an "id" that is not the
# file's name. Usage: tools/lint/charts.sh [build-dir] (the build dir is not needed).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec python3 "$here/../pack/pack.py" check-charts --root "${CONTENT_ROOT:-$here/../../content}"
