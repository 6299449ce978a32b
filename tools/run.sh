#!/usr/bin/env bash
# Builds Beatling and starts it on its bundled demo content.
#
# With a display it opens a window on the whole game: the intro, the title, the tutorial on the
# first run, then the home screen's songs. Play with the mouse or a finger, or the keys D/F
# (left lane), J/K (right lane), Space (drum) and Escape (back, pause).
# Without a display it plays headless: the bot plays the song of --play (or the first song of the
# catalog), fixed-step with no drawing, to its result, and the play's summary (score, judgements,
# stars) is printed. Extra arguments go to the launcher (see `beatling --help`).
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
  # Nobody can touch a game without a display: the bot plays the song of --play (or the first
  # one), fixed-step with no drawing, to its result, and the summary is printed. Whatever the
  # arguments already say (an input script, pictures, a frame count, a summary file) is kept.
  args=("$@")
  has() {
    local a
    for a in "${args[@]}"; do
      case "$a" in "$1" | "$1="*) return 0 ;; esac
    done
    return 1
  }
  for ((i = 0; i < ${#args[@]}; i++)); do
    case "${args[$i]}" in
      --play) song=${args[$((i + 1))]:-$song} ;;
      --play=*) song=${args[$i]#--play=} ;;
    esac
  done
  song=${song%%:*}
  if has --demo || has --dump-progress; then
    exec "$launcher" --headless "$@"
  fi
  has --play || args+=(--play "$song" --level easy --speed 1)
  has --input || has --autoplay || args+=(--autoplay)
  has --fixed-step || args+=(--fixed-step)
  has --no-draw || has --screenshot || args+=(--no-draw)
  has --until-result || has --frames || args+=(--until-result)
  summary=build/dev/last-play.json
  if has --summary; then
    summary=""
  else
    rm -f "$summary"
    args+=(--summary "$summary")
  fi
  if has --input; then
    echo "No display found: '$song' plays headless from the input script, to its result."
  else
    echo "No display found: the bot plays '$song' headless, to its result."
  fi
  status=0
  "$launcher" --headless "${args[@]}" || status=$?
  if [ -n "$summary" ] && [ -f "$summary" ]; then cat "$summary"; fi
  exit $status
fi
if [ $# -eq 0 ]; then
  echo "Starting Beatling: D/F left lane, J/K right lane, Space drum, Escape back."
fi
exec "$launcher" "$@"
