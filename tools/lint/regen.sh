#!/usr/bin/env bash
# Fails when a committed generated file is not what its generator writes today: runs every
# generator (the songs generator on a sample, REGEN_SONGS, default "twinkle") into a temporary
# tree, compares it byte for byte with the checkout and names every file that differs, is
# written but not committed, or is committed but no longer written. The tree is removed after.
# Usage: tools/lint/regen.sh [build-dir] (the build dir is not needed).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
exec /usr/bin/python3 -m tools.check.regen
