#!/usr/bin/env bash
# Builds the browser version and tests it in a real browser: Debian's chromium, driven by
# playwright-core (installed from npm into the cache beside the web libraries, never into the
# clone, and never with a browser of its own), against tools/web/serve.sh on 127.0.0.1.
# The pixel comparison needs the desktop launcher of the dev preset, which is built when missing.
# Prints one summary line and exits non-zero when a test fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
started=$(date +%s)
cache=${BEATLING_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/beatling-web}

echo "== web: build"
bash tools/web/build.sh

if [ ! -x build/dev/launcher/beatling ]; then
  echo "== web: the desktop launcher (for the pixel comparison)"
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j "${BEATLING_WEB_JOBS:-4}" --target beatling
fi

# The newest playwright-core wants Node 20; on Debian's own Node 18 the tests take 1.49.1, which
# runs there. Both drive Debian's chromium the same way.
node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
if [ "$node_major" -ge 20 ]; then playwright_version=1.64.1; else playwright_version=1.49.1; fi
modules="$cache/node"
installed=$(sed -n 's/^ *"version": *"\([^"]*\)".*/\1/p' "$modules/node_modules/playwright-core/package.json" 2>/dev/null | head -n 1 || true)
if [ "$installed" != "$playwright_version" ]; then
  echo "== web: installing playwright-core $playwright_version into $modules"
  mkdir -p "$modules"
  # playwright-core downloads no browser; the tests drive the chromium found on PATH.
  (cd "$modules" && npm install --no-audit --no-fund --loglevel=error "playwright-core@$playwright_version")
fi

log=$(mktemp)
bash tools/web/serve.sh 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
url=""
for _ in $(seq 100); do
  url=$(sed -n 's/^serving Beatling at \(http[^ ]*\)$/\1/p' "$log")
  [ -n "$url" ] && break
  sleep 0.1
done
if [ -z "$url" ]; then
  cat "$log" >&2
  echo "web: the server did not start" >&2
  exit 1
fi

echo "== web: browser tests against $url"
status=0
BEATLING_WEB_URL="$url" BEATLING_PLAYWRIGHT="$modules/node_modules/playwright-core" \
  BEATLING_LAUNCHER="$root/build/dev/launcher/beatling" \
  node --test --test-reporter=spec tests/web/ || status=$?
echo "web: browser tests $([ $status -eq 0 ] && echo passed || echo FAILED) in $(( $(date +%s) - started )) s"
exit $status
