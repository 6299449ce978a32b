#!/usr/bin/env bash
# Installs the Debian packages Beatling needs to build, run and test, when they are missing.
# Safe to run again: it does nothing when everything is present. Non-interactive.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config clang-format
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # engine
  libsdl2-dev libsdl2-mixer-dev libmpg123-dev libsdl2-ttf-dev libpng-dev libfreetype-dev libfontconfig-dev libexpat1-dev
  libgles-dev libegl-dev libgl1-mesa-dri
  # game data
  libjsoncpp-dev
  # host and launcher
  openjdk-17-jdk-headless
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  # bundled font fallback for tests
  fonts-nanum
  # the chart and catalog linters, and the lint of the Python tools
  python3 python3-pyflakes
  # content: songs rendered from MIDI with a General MIDI sound font, mastered and encoded with
  # ffmpeg, pictures drawn with PIL, narration from a natural voice, checks that listen (numpy),
  # tempo and onsets of imported recordings
  fluidsynth fluid-soundfont-gm ffmpeg sox python3-pil python3-numpy python3-mido
  festival festvox-us-slt-hts espeak-ng aubio-tools python3-aubio
  # fonts with Hangul and kana, subset for the bitmap fonts
  fonts-noto-cjk python3-fonttools
  # an offline recogniser that checks the English voice is understood
  pocketsphinx pocketsphinx-en-us
  # a real content server and a real window with real input in tests
  nginx-light xvfb xdotool x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "bootstrap: ${#missing[@]} Debian package(s) missing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
started=$SECONDS
echo "bootstrap: reading the package lists (apt-get update)"
$SUDO apt-get update -qq
# apt's own lines, thinned to one line per step: what it will fetch, then every 25th package
# downloaded and set up, and every warning or error as it comes.
echo "bootstrap: installing them with their dependencies"
$SUDO apt-get install -y --no-install-recommends -o Dpkg::Use-Pty=0 "${missing[@]}" 2>&1 |
  awk -v every=25 '
    / newly installed/ { total = $1 + $3; print "bootstrap: " $0; fflush(); next }
    /^Need to get/ { print "bootstrap: " $0; fflush(); next }
    /^Get:/ { got++; if (got % every == 0) { printf "bootstrap: downloaded %d of %s\n", got, total; fflush() } next }
    /^Setting up / { set++; if (set % every == 0 || set == total) { printf "bootstrap: set up %d of %s\n", set, total; fflush() } next }
    /^(E|W): |^dpkg: error|^Errors were/ { print; fflush() }
  '
echo "bootstrap: done in $((SECONDS - started)) s"
