#!/usr/bin/env bash
# Builds and runs every test. PUCKMERGE_SANITIZE=1 runs them under AddressSanitizer + UBSan.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dir="$("$top/scripts/build.sh" puckmerge_tests | tail -n 1)"
. "$top/scripts/sanitizer-env.sh"
cd "$dir"
ctest --output-on-failure -j "${PUCKMERGE_JOBS:-$(nproc)}" --timeout 600 "$@"
# The browser build's tests, once scripts/web.sh has built it.
if [ $# -eq 0 ] && [ -f "$top/build/web/site/puckmerge.wasm" ]; then "$top/scripts/web.sh" --test; fi
