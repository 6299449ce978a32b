#!/usr/bin/env bash
# Listens to every song of a content root: each tap of every chart must fall on a pitched sound,
# at least 90% of a chart's taps on an audio onset (within 35 ms), its first note within 1 s of the
# earliest moment a note can have scrolled in (at every speed), no two songs or previews may
# sound the same, and songs and previews must be at -16 LUFS (+-1 LU) with a true peak of at most
# -1 dBTP. Prints a table per song and every fault.
# Usage: CONTENT_ROOT=DIR tools/lint/listen.sh [build-dir] (the build dir is not needed; DIR
# defaults to content/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$(dirname "$here")")"
export PYTHONPATH="$root${PYTHONPATH:+:$PYTHONPATH}" PYTHONSAFEPATH=1
exec /usr/bin/python3 -m tools.check.listen "${CONTENT_ROOT:-$root/content}"
