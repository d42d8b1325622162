#!/usr/bin/env bash
# The builds a packager and a Clang user make, checked in CI: a player's build with CMake's
# default generator (Unix Makefiles, no tests, tools or benchmarks), and everything with Clang
# and its warnings as errors. Builds only; the tests run in the main build.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${PUCKMERGE_JOBS:-$(nproc)}"
"$top/scripts/install-deps.sh" fuzz >&2  # clang
rm -rf "$top/build/ci-make"
cmake -S "$top" -B "$top/build/ci-make" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build/ci-make" -j "$jobs" >/dev/null
test -s "$top/build/ci-make/desktop/icons/hicolor/16x16/apps/net.puckmerge.game.png"
echo "Unix Makefiles: the player's build is complete"
cmake -S "$top" -B "$top/build/ci-clang" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DPUCKMERGE_TESTS=ON -DPUCKMERGE_BENCH=ON -DPUCKMERGE_TOOLS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
ninja -C "$top/build/ci-clang" -j "$jobs" >/dev/null
echo "Clang: everything builds without a warning"
