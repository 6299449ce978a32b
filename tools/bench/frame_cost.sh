#!/usr/bin/env bash
# What a drawn frame of a play costs, as a multiple of the cheapest full-screen frame: one
# screen-sized textured quad drawn per frame on the same headless surface (960 x 640, the
# software rasteriser on one thread). Prints both figures and the multiple.
# Usage: tools/bench/frame_cost.sh [BUILD_DIR] [SONG] [LEVEL] [SPEED] [LAUNCHER OPTIONS...]
#        (defaults: build/release thisoldman hard 3; the build needs its benchmarks, or
#        QUAD_BENCH names a render_bench that has BM_FullScreenQuad, to hold an older build's
#        play against the same yardstick)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
song=${2:-thisoldman}
level=${3:-hard}
speed=${4:-3}
shift $(( $# < 4 ? $# : 4 ))
launcher="$build/launcher/beatling"
bench=${QUAD_BENCH:-$build/tests/render/render_bench}
for program in "$launcher" "$bench"; do
  if [ ! -x "$program" ]; then
    echo "no $program: build first (with benchmarks)" >&2
    exit 1
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=0

quad_ms() {
  "$bench" --benchmark_filter='BM_FullScreenQuad$' --benchmark_min_time=2 --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 == "\"BM_FullScreenQuad\"" || $1 == "BM_FullScreenQuad" { print $4 / 1000 }'
}
before=$(quad_ms)
# A player who can pay for the song: a paid play never starts without the points.
mkdir -p "$work/play"
printf 'beatling-properties 1\nint\tpoint\t100000\n' > "$work/play/properties.txt"
line=$("$launcher" --headless --fixed-step --play "$song" --level "$level" --speed "$speed" --autoplay \
  --until-result --frames 200000 --stats --data-dir "$work/play" "$@" 2>/dev/null | grep '^stats:')
after=$(quad_ms)
quad=$(awk -v a="$before" -v b="$after" 'BEGIN { print (a < b ? a : b) }')
echo "$line"
play=$(sed -n 's/.*cpu_ms_per_frame=\([0-9.]*\).*/\1/p' <<<"$line")
awk -v q="$quad" -v p="$play" 'BEGIN {
  printf "full_screen_quad_ms=%.3f play_ms_per_frame=%.3f multiple=%.2f\n", q, p, p / q }'
