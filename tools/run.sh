#!/usr/bin/env bash
# Builds Beatling and starts it on its bundled content: in a window when there is a display,
# headless (with the autoplay bot, printing a summary) when there is none.
# Extra arguments go to the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/bootstrap.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"

launcher=build/dev/launcher/beatling
if [ ! -x "$launcher" ]; then
  echo "The launcher is not part of this build yet: only the engine libraries and their tests exist."
  echo "Run 'bash tools/test.sh' to build and run every test."
  exit 0
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless."
  exec "$launcher" --headless "$@"
fi
exec "$launcher" "$@"
