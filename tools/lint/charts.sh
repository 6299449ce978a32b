#!/usr/bin/env bash
# Fails when a chart of a content root is broken: bad JSON or fields, times out of order, a note
# in a song's first 2 s or after "song_length", a time that is not its slot at the bpm, a bpm
# outside 40-240, two notes of one lane at one moment, taps or held-note ends of one lane less
# than 0.25 s apart, unpaired or overlapping held notes, unpaired drum marks, an "id" that is not
# the file's name, or a "song_length" more than 0.5 s away from the song file's length (measured
# with ffprobe). Usage: CONTENT_ROOT=DIR tools/lint/charts.sh [build-dir] (the build dir is not
# needed; DIR defaults to content/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec bash "$here/../pack.sh" check-charts --root "${CONTENT_ROOT:-$here/../../content}"
