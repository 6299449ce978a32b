#!/usr/bin/env bash
# Imports a MIDI file or a recording as a song of a content root, with pictures and three
# charts, and rebuilds the catalog. Usage:
#   tools/import.sh FILE --id ID --title TITLE [--artist A] [--into ROOT] [--melody-track N]
# See docs/adding-a-song.md. Needs Debian's python3 with numpy, mido, aubio and PIL.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec /usr/bin/python3 "$here/content/importer.py" "$@"
