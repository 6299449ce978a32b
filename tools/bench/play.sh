#!/usr/bin/env bash
# Measures a whole play of a demo song with the autoplay bot, headless:
#   1. in real time with SDL's dummy audio driver, how far the play clock is from the audio
#      position, sampled every frame of the play (median, 95th percentile, maximum);
#   2. fixed-step, the process CPU time per frame of the play (every thread, the Java host's
#      included), without drawing and with drawing (960 x 640 on the software rasteriser);
#   3. the peak resident memory of each run, Java host included.
# Usage: tools/bench/play.sh [BUILD_DIR] [SONG] [LEVEL]   (defaults: build/dev rowboat hard)
# The real-time run lasts as long as the song (about a minute).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/dev}
song=${2:-rowboat}
level=${3:-hard}
launcher="$build/launcher/beatling"
if [ ! -x "$launcher" ]; then
  echo "no launcher at $launcher: build first" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
play=(--headless --play "$song" --level "$level" --autoplay --until-result --frames 200000 --stats)

echo "== $song ($level), real time, dummy audio: play clock minus audio position"
"$launcher" "${play[@]}" --no-draw --data-dir "$work/rt" --clock-log "$work/clock.txt" 2>/dev/null | grep '^stats:'
# Frames before the audio starts (position 0) are left out: there is nothing to follow yet.
awk '!/^#/ && $3 > 0 { d = $2 - $3; if (d < 0) d = -d; print d * 1000 }' "$work/clock.txt" | sort -g > "$work/diff.txt"
n=$(wc -l < "$work/diff.txt")
if [ "$n" -gt 0 ]; then
  median=$(sed -n "$(( (n + 1) / 2 ))p" "$work/diff.txt")
  p95=$(sed -n "$(( (n * 95 + 99) / 100 ))p" "$work/diff.txt")
  max=$(tail -n 1 "$work/diff.txt")
  echo "frames=$n median_ms=$median p95_ms=$p95 max_ms=$max"
else
  echo "no frames with audio were logged" >&2
fi

echo "== fixed step, no drawing"
"$launcher" "${play[@]}" --fixed-step --no-draw --data-dir "$work/nd" 2>/dev/null | grep '^stats:'
echo "== fixed step, drawing"
"$launcher" "${play[@]}" --fixed-step --data-dir "$work/dr" 2>/dev/null | grep '^stats:'
