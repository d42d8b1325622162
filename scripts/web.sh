#!/usr/bin/env bash
# The browser build. Installs what is missing (Debian's emscripten, chromium, the source-package
# tools), builds the libraries from their Debian source packages once (cached under
# build/web-deps, keyed by their versions and the recipe below), then the game into build/web.
#   scripts/web.sh            build
#   scripts/web.sh --serve    build, then serve build/web on 127.0.0.1 (prints the address)
#   scripts/web.sh --test     build, then run the browser tests in headless Chromium
# PUCKMERGE_JOBS sets the parallel jobs (default: all cores).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${PUCKMERGE_JOBS:-$(nproc)}"
action=""
case "${1:-}" in
  --serve|--test) action="$1" ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--serve|--test]" >&2; exit 2 ;;
esac

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
PACKAGES=(emscripten node-acorn chromium dpkg-dev cmake ninja-build tcl nlohmann-json3-dev
  fonts-dejavu-core fonts-noto-ui-core)
# Node and npm may come from elsewhere than Debian (their npm is then bundled with node).
command -v npm >/dev/null || PACKAGES+=(nodejs npm)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq || echo "apt-get update failed; trying with the package lists we have" >&2
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# Source packages come from the same suites as the binary ones.
SOURCES=(libsdl2 freetype harfbuzz libsdl2-ttf libsdl2-mixer libsdl2-image box2d sqlite3)
source_version() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'; }
if [ -z "$(source_version libsdl2)" ]; then
  list=/etc/apt/sources.list.d/puckmerge-deb-src.sources
  echo "Adding Debian source entries ($list)" >&2
  # The deb-src twin of every binary entry already configured.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ "$f" = "$list" ] && continue
    awk 'BEGIN{RS=""; ORS="\n\n"} /Types: deb/ && /debian\.org/ {sub(/Types: deb/, "Types: deb-src"); print}' "$f"
  done | $SUDO tee "$list" >/dev/null
  $SUDO apt-get update -qq >&2
fi

export EMCC_SKIP_SANITY_CHECK=1
# sed, not head: emcc fails on the pipe head closes early, and pipefail ends the script.
versions="$(for s in "${SOURCES[@]}"; do echo "$s=$(source_version "$s")"; done; emcc --version | sed -n 1p)"
build_deps() {
  local srcdir="$deps/src"
  rm -rf "$srcdir" "$prefix"
  mkdir -p "$srcdir" "$prefix/include" "$prefix/lib"
  (cd "$srcdir" && apt-get source -qq "${SOURCES[@]}" >/dev/null 2>&1) || {
    echo "apt-get source failed for: ${SOURCES[*]}" >&2; exit 1; }
  dir() { find "$srcdir" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }
  cm() {  # cm SOURCE_DIR [cmake options...]: static, release, installed into the prefix
    local src="$1"; shift
    emcmake cmake -S "$src" -B "$src/_web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2" "$@" >/dev/null
    ninja -C "$src/_web" -j "$jobs" install >/dev/null
  }
  echo "web deps: SDL2" >&2
  cm "$(dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  echo "web deps: FreeType" >&2
  cm "$(dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
  echo "web deps: HarfBuzz" >&2
  cm "$(dir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_TESTS=OFF
  echo "web deps: SDL2_ttf" >&2
  cm "$(dir libsdl2-ttf)" -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
  echo "web deps: SDL2_mixer" >&2
  cm "$(dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=OFF
  echo "web deps: SDL2_image" >&2
  local formats=()
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do formats+=("-DSDL2IMAGE_$f=OFF"); done
  cm "$(dir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON "${formats[@]}"
  echo "web deps: Box2D" >&2
  cm "$(dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  echo "web deps: SQLite" >&2
  # The one-file form of SQLite is generated from its sources by a native build step.
  local sq; sq="$(dir sqlite3)"
  (cd "$sq" && mkdir -p _native && cd _native && ../configure -q --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
  emcc -O2 -c "$sq/_native/sqlite3.c" -o "$sq/_native/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$sq/_native/sqlite3.o"
  cp "$sq/_native/sqlite3.h" "$sq/_native/sqlite3ext.h" "$prefix/include/"
  # Header-only; the Debian package's headers are the same for every target.
  cp -r /usr/include/nlohmann "$prefix/include/"
  rm -rf "$srcdir"
  echo "$versions" > "$deps/versions"
}

# The recipe is part of the key: a changed option rebuilds the libraries.
key="$( { echo "$versions"; declare -f build_deps; } | sha256sum | cut -c1-16)"
deps="$top/build/web-deps/$key"
prefix="$deps/prefix"
export NODE_PATH=/usr/share/nodejs
if [ ! -f "$deps/versions" ]; then
  echo "Building the browser's libraries from Debian sources into $deps" >&2
  started=$SECONDS
  build_deps
  echo "web deps built in $((SECONDS - started)) s" >&2
fi

out="$top/build/web"
emcmake cmake -S "$top" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPUCKMERGE_WEB_DEPS="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" >&2
ninja -C "$out" -j "$jobs" puckmerge_web puck_frame_bench_web >&2

case "$action" in
  --serve) exec node "$top/web/tests/serve.mjs" "$out/site" ;;
  --test)
    # The DevTools client only: the browser is the system's.
    (cd "$top/web/tests" && npm ci --no-audit --no-fund --silent >&2)
    cd "$top/web/tests" && exec node --test --test-concurrency=1 ./*.test.mjs ;;
esac
echo "$out/site"
