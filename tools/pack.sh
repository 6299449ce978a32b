#!/usr/bin/env bash
# The content pack tool (tools/pack/pack.py) from any folder:
#   tools/pack.sh build [--root DIR]            writes DIR/catalog.json from DIR/pack.json and the files
#   tools/pack.sh check-catalog [--root DIR]    fails when the catalog is broken or out of date
#   tools/pack.sh check-charts [--root DIR] [FILE...]   fails on a broken chart
# DIR defaults to the repository's content/; paths are taken from the current folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The tools are one package run from the repository's root; the current folder stays off the
# module path, so a folder of the same name there cannot stand in for them.
export PYTHONPATH="$root${PYTHONPATH:+:$PYTHONPATH}" PYTHONSAFEPATH=1
exec python3 -m tools.pack.pack "$@"
