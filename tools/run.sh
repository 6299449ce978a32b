#!/usr/bin/env bash
# Builds Beatling and starts it on its bundled demo content.
#
# With a display it opens a window on the whole game: the intro, the title, the tutorial on the
# first run, then the home screen's songs. Play with the mouse or a finger, or the keys D/F
# (left lane), J/K (right lane), Space (drum) and Escape (back, pause).
# Without a display it plays headless: the bot plays the first song of the catalog, fixed-step
# with no drawing, and the play's summary (score, judgements, stars) is printed.
# Extra arguments go to the launcher instead (see `beatling --help`).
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

# The first song of the catalog: the first "id" in its item list.
song=$(sed -n 's/^ *"id": *"\([A-Za-z0-9_-]*\)".*/\1/p' content/catalog.json | head -n 1)
song=${song:-twinkle}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the bot plays '$song' headless."
  if [ $# -eq 0 ]; then
    summary=build/dev/last-play.json
    "$launcher" --headless --fixed-step --no-draw --play "$song" --level easy --speed 1 \
      --autoplay --until-result --frames 40000 --summary "$summary"
    cat "$summary"
    exit 0
  fi
  exec "$launcher" --headless "$@"
fi
if [ $# -eq 0 ]; then
  echo "Starting Beatling: D/F left lane, J/K right lane, Space drum, Escape back."
fi
exec "$launcher" "$@"
