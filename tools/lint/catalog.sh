#!/usr/bin/env bash
# Fails when the demo catalog is broken or stale: a file whose size or MD5 differs from the
# catalog, a duplicate id, a paid first song, a chart whose "id" is not the catalog's
# "note_id", missing "app_pref" entries, or a catalog.json that tools/pack.sh build would
# write differently. Usage: tools/lint/catalog.sh [build-dir] (the build dir is not needed).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec bash "$here/../pack.sh" check-catalog --root "${CONTENT_ROOT:-$here/../../content}"
