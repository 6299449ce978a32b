#!/usr/bin/env bash
# Builds Beatling for the browser into build/web/: index.html, beatling.js, beatling.wasm and the
# bundled assets as a preloaded package (beatling.data).
#
# The C libraries the engine stands on (zlib, libpng, FreeType, jsoncpp, expat, SDL2, SDL2_mixer,
# SDL2_ttf) are built from Debian's source packages with Debian's emscripten, once, into a cache
# outside the clone (BEATLING_WEB_CACHE, default ${XDG_CACHE_HOME:-~/.cache}/beatling-web), one
# folder per library, Debian version and compiler version. The engine, toolkit, bridge and game
# are then built from the same sources as the desktop, with the bridge's web transport.
#
#   bash tools/web/build.sh            # libraries (when missing) and the game
#   bash tools/web/build.sh --libs     # only the libraries
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
only_libs=0
[ "${1:-}" = "--libs" ] && only_libs=1

jobs=${BEATLING_WEB_JOBS:-4}
cache=${BEATLING_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/beatling-web}
mkdir -p "$cache"

say() { echo "web: $*"; }

# --- packages -------------------------------------------------------------------------------
bash tools/bootstrap.sh
packages=(emscripten binaryen dpkg-dev chromium ca-certificates)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node and npm drive the browser tests; any install of them will do (Debian's or another).
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then missing+=(nodejs npm); fi
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian's emscripten finds its JavaScript modules (acorn) in Debian's Node folder, and its
# output starts under Node 20 only without Node's own fetch (CMake's try_run runs it too).
export NODE_PATH=/usr/share/nodejs
mkdir -p "$cache/bin"
cat >"$cache/bin/node" <<'NODE'
#!/bin/sh
exec /usr/bin/node --no-experimental-fetch "$@"
NODE
chmod +x "$cache/bin/node"
export EM_NODE_JS="$cache/bin/node"
emcc_version=$(emcc -dumpversion 2>/dev/null || emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
say "emcc $emcc_version"

# --- Debian source packages -----------------------------------------------------------------
# A private deb-src list beside the cache, so the system's apt setup is left as it is.
apt_dir="$cache/apt"
apt_opts=(-o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$apt_dir/sources"
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
apt_ready=0
prepare_apt() {
  [ $apt_ready -eq 1 ] && return
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local found=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    grep -q 'debian' "$f" || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources/$(basename "$f")"
    found=1
  done
  if [ $found -eq 0 ] && [ -e /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources/debian.list"
  fi
  say "reading Debian's source lists"
  apt-get "${apt_opts[@]}" update -qq
  apt_ready=1
}

# The Debian version of a source package (the newest the lists offer).
source_version() {
  apt-get "${apt_opts[@]}" source --print-uris "$1" 2>/dev/null |
    sed -n "s/.* $1_\\([^ ]*\\)\\.dsc .*/\\1/p" | head -n 1
}

# Unpacks a source package into $cache/src and prints its folder.
fetch_source() {
  local pkg=$1 version=$2 dir="$cache/src/$1-$2"
  if [ ! -e "$dir/.unpacked" ]; then
    rm -rf "$dir" "$dir.tmp"
    mkdir -p "$dir.tmp"
    (cd "$dir.tmp" && apt-get "${apt_opts[@]}" source -qq "$pkg" >/dev/null 2>&1) || {
      echo "web: apt-get source $pkg=$version failed" >&2
      return 1
    }
    local tree
    tree=$(find "$dir.tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$tree" "$dir"
    rm -rf "$dir.tmp"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

prefixes=()
cmake_lib() {
  # cmake_lib NAME PACKAGE [SUBDIR] -- CMAKE ARGS...
  local name=$1 pkg=$2 sub=$3
  shift 4
  local version prefix src start
  local stamp_file="$cache/versions/$pkg"
  mkdir -p "$cache/versions"
  if [ -e "$stamp_file" ]; then version=$(cat "$stamp_file"); fi
  prefix="$cache/$name-${version:-none}-emcc$emcc_version"
  if [ -z "${version:-}" ] || [ ! -e "$prefix/.built" ]; then
    prepare_apt
    version=$(source_version "$pkg")
    [ -n "$version" ] || { echo "web: no Debian source package $pkg" >&2; exit 1; }
    echo "$version" >"$stamp_file"
    prefix="$cache/$name-$version-emcc$emcc_version"
  fi
  prefixes+=("$prefix")
  if [ -e "$prefix/.built" ]; then
    say "$name $version (cached)"
    return
  fi
  start=$(date +%s)
  say "$name $version: fetching the source"
  src=$(fetch_source "$pkg" "$version")
  [ -n "$sub" ] && src="$src/$sub"
  if declare -F "patch_$name" >/dev/null; then "patch_$name" "$src"; fi
  say "$name $version: building"
  rm -rf "$prefix" "$cache/trees/$name"
  mkdir -p "$cache/trees/$name"
  local search
  search=$(IFS=';'; echo "${prefixes[*]}")
  if declare -F "build_$name" >/dev/null; then
    if ! "build_$name" "$src" "$prefix" >"$cache/trees/$name.log" 2>&1; then
      tail -n 40 "$cache/trees/$name.log" >&2
      echo "web: $name failed to build; the whole log is $cache/trees/$name.log" >&2
      exit 1
    fi
  elif ! emcmake cmake -S "$src" -B "$cache/trees/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$search" -DCMAKE_FIND_ROOT_PATH="$search" \
      -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/trees/$name.log" 2>&1 ||
     ! cmake --build "$cache/trees/$name" -j "$jobs" >>"$cache/trees/$name.log" 2>&1 ||
     ! cmake --install "$cache/trees/$name" >>"$cache/trees/$name.log" 2>&1; then
    tail -n 40 "$cache/trees/$name.log" >&2
    echo "web: $name failed to build; the whole log is $cache/trees/$name.log" >&2
    exit 1
  fi
  if declare -F "after_$name" >/dev/null; then "after_$name" "$prefix" "$version"; fi
  touch "$prefix/.built"
  rm -rf "$cache/trees/$name"
  say "$name $version: built in $(( $(date +%s) - start )) s"
}

# Debian's zlib source has no Windows folder, which zlib's CMake file asks for: use its own
# configure script.
build_zlib() {
  (cd "$1" && emconfigure ./configure --static --prefix="$2" && emmake make -j "$jobs" libz.a && emmake make install)
}

# Debian's patches leave expat's CMake build without XML_DTD defined, which the wasm build needs.
patch_expat() {
  local cfg="$1/expat_config.h.cmake"
  [ -e "$cfg" ] && sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$cfg"
  return 0
}

# A static SDL2_mixer or SDL2_ttf installs no pkg-config file: write one.
write_pc() {
  local prefix=$1 name=$2 version=$3 lib=$4 requires=$5
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/$name.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $name
Description: $name for the browser
Version: ${version%%[-+]*}
Requires: $requires
Libs: \${libdir}/lib$lib.a
Cflags: -I\${includedir}/SDL2
PC
}
after_sdl2_mixer() { write_pc "$1" SDL2_mixer "$2" SDL2_mixer sdl2; }
after_sdl2_ttf() { write_pc "$1" SDL2_ttf "$2" SDL2_ttf "sdl2 freetype2"; }

libs_start=$(date +%s)
cmake_lib zlib zlib "" -- -DZLIB_BUILD_EXAMPLES=OFF
cmake_lib libpng libpng1.6 "" -- -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
  -DZLIB_ROOT="${prefixes[0]}"
cmake_lib freetype freetype "" -- -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="${prefixes[0]}"
cmake_lib jsoncpp libjsoncpp "" -- -DCMAKE_CXX_FLAGS=-fexceptions -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF \
  -DBUILD_OBJECT_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DJSONCPP_WITH_PKGCONFIG_SUPPORT=ON
cmake_lib expat expat "expat" -- -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
  -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF
# SDL reaches the browser's WebGL through emcc's EGL, linked in rather than a library it opens;
# that EGL has no off-screen surfaces, so SDL's off-screen video driver stays out.
cmake_lib sdl2 libsdl2 "" -- -DCMAKE_C_FLAGS=-DSDL_VIDEO_STATIC_ANGLE=1 -DSDL_OFFSCREEN=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
cmake_lib sdl2_mixer libsdl2-mixer "" -- -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_DEPS_SHARED=OFF
cmake_lib sdl2_ttf libsdl2-ttf "" -- -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
say "libraries ready in $(( $(date +%s) - libs_start )) s"

lib_search=$(IFS=';'; echo "${prefixes[*]}")
pc_path=""
for p in "${prefixes[@]}"; do pc_path="$pc_path${pc_path:+:}$p/lib/pkgconfig:$p/share/pkgconfig"; done
printf '%s\n' "${prefixes[@]}" >"$cache/prefixes.txt"
[ $only_libs -eq 1 ] && exit 0

# --- the game -------------------------------------------------------------------------------
game_start=$(date +%s)
out=build/web
work=build/web-cmake
say "configuring the game for the browser"
emcmake cmake -S . -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBEATLING_TESTS=OFF \
  -DBEATLING_BENCHMARKS=OFF -DBEATLING_WERROR=ON -DCMAKE_CXX_FLAGS="-fexceptions" \
  -DBEATLING_WEB_PREFIXES="$lib_search" >"$cache/game-configure.log" 2>&1 || {
  tail -n 40 "$cache/game-configure.log" >&2
  exit 1
}
say "building the game for the browser"
cmake --build "$work" -j "$jobs" --target beatling

mkdir -p "$out"
for f in beatling.js beatling.wasm beatling.data; do cp "$work/web/$f" "$out/$f"; done
cp web/page/index.html "$out/index.html"
mkdir -p "$out/host"
cp web/host/*.js "$out/host/"

# emcc links a JavaScript stand-in for SDL 1 behind every program: make sure none of the game's
# SDL, SDL_ttf or SDL_mixer calls fell to it (they must all be in the wasm).
imports=$(node -e '
  const m = new WebAssembly.Module(require("fs").readFileSync(process.argv[1]));
  for (const i of WebAssembly.Module.imports(m)) console.log(i.name);' "$out/beatling.wasm")
stood_in=$(echo "$imports" | grep -E '^(SDL_|TTF_|Mix_)' || true)
if [ -n "$stood_in" ]; then
  echo "web: the wasm imports these from JavaScript instead of linking them:" >&2
  echo "$stood_in" >&2
  exit 1
fi
size() { stat -c %s "$1"; }
gz() { gzip -9 -c "$1" | wc -c; }
total=0
for f in beatling.wasm beatling.js beatling.data; do total=$((total + $(gz "$out/$f"))); done
say "built $out in $(( $(date +%s) - game_start )) s: wasm $(size $out/beatling.wasm) B, js $(size $out/beatling.js) B, data $(size $out/beatling.data) B, $total B gzipped in all"
