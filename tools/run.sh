#!/usr/bin/env bash
# Builds Beatling and starts it on its bundled content: in a window when there is a display,
# headless when there is none (ten seconds of fixed-step frames, the last one saved as a
# picture). Extra arguments go to the launcher instead (see `beatling --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/bootstrap.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"

launcher=build/dev/launcher/beatling
if [ ! -x "$launcher" ]; then
  echo "The launcher was not built; see the build output above."
  exit 1
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless."
  if [ $# -eq 0 ]; then
    shot=build/dev/last-frame.png
    "$launcher" --headless --fixed-step --frames 600 --screenshot "599:$shot"
    echo "The last frame is in $shot."
    exit 0
  fi
  exec "$launcher" --headless "$@"
fi
exec "$launcher" "$@"
