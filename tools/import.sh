#!/usr/bin/env bash
# Imports a MIDI file or a recording as a song of the player's own library (the "library" folder
# of the game's data directory), or with --into of a content tree, with pictures and three
# charts. Usage:
#   tools/import.sh FILE --id ID --title TITLE [--artist A] [--data-dir DIR | --into ROOT]
#                   [--melody-track N] [--report FILE]
# See docs/adding-a-song.md. Installs what it needs through tools/bootstrap.sh first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/bootstrap.sh" >&2
exec /usr/bin/python3 "$here/content/importer.py" "$@"
