#!/usr/bin/env bash
# Imports a MIDI file or a recording as a song of the player's own library (the "library" folder
# of the game's data directory), or with --into of a content tree, with pictures and three
# charts. Usage:
#   tools/import.sh FILE --id ID --title TITLE [--artist A] [--data-dir DIR | --into ROOT]
#                   [--melody-track N] [--report FILE]
# See docs/adding-a-song.md. Installs what it needs through tools/bootstrap.sh first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
trap 'echo "import.sh: interrupted before the import began; nothing was changed." >&2; exit 130' INT TERM
bash "$here/bootstrap.sh" >&2
# Python starts with Ctrl-C ignored and takes it from the importer's first line on, so a Ctrl-C
# never ends it with a traceback of its own start-up.
trap '' INT
trap - TERM
# The tools are one package run from the repository's root; the current folder (where FILE and
# ROOT are found) stays off the module path.
export PYTHONPATH="$root${PYTHONPATH:+:$PYTHONPATH}" PYTHONSAFEPATH=1
exec /usr/bin/python3 -m tools.content.importer "$@"
