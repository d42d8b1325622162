#!/usr/bin/env bash
# Configures and builds. PUCKMERGE_SANITIZE=1 builds the AddressSanitizer + UBSan variant.
# Arguments name the targets (default: everything). Prints the build folder on its last line.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh" >&2
if [ "${PUCKMERGE_SANITIZE:-0}" = "1" ]; then
  dir="$top/build/asan"
  # Light optimisation and line tables only: the sanitizer build is mostly compile time in CI.
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DPUCKMERGE_SANITIZE=ON)
else
  dir="$top/build/release"; flags=(-DCMAKE_BUILD_TYPE=Release)
fi
# Tests, benchmarks and tools are options a player's build leaves off; warnings stop ours.
flags+=(-DPUCKMERGE_TESTS=ON -DPUCKMERGE_BENCH=ON -DPUCKMERGE_TOOLS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
cmake -S "$top" -B "$dir" -G Ninja "${flags[@]}" >&2
ninja -C "$dir" -j "${PUCKMERGE_JOBS:-$(nproc)}" "$@" >&2
echo "$dir"
