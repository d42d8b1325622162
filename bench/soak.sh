#!/usr/bin/env bash
# Soak: the playtest bot plays 50 and then 500 levels headless, each in a fresh data folder,
# under the AddressSanitizer + UBSan build (build/asan). Fails on any sanitizer report or a
# non-zero exit; prints the peak memory of both runs, so growth over the long run shows.
#   bench/soak.sh [SHORT_LEVELS] [LONG_LEVELS]     (default 50 500)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
short="${1:-50}"
long="${2:-500}"
build="${PUCKMERGE_BUILD_DIR:-$top/build/asan}"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPUCKMERGE_SANITIZE=ON >/dev/null
ninja -C "$build" -j "${PUCKMERGE_JOBS:-2}" puckmerge >&2

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
work="$(mktemp -d /tmp/puckmerge-soak-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# Plays N levels; prints "N levels: peak KiB, wall, shown level reached".
soak() {
  local levels="$1" data="$work/data-$1" out="$work/out-$1.txt" timing="$work/time-$1.txt"
  mkdir -p "$data"
  local rc=0
  /usr/bin/time -v -o "$timing" "$build/puckmerge" sim --bot --levels "$levels" --seed 7 --data-dir "$data" \
    >"$out" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ] || grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$out"; then
    echo "soak: $levels levels: exit $rc or a sanitizer report; the last lines:" >&2
    tail -n 40 "$out" >&2
    return 1
  fi
  local peak wall shown
  peak="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$timing")"
  wall="$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$timing")"
  shown="$(grep -o '"Level_GUI": *[0-9]*' "$data/prefs.json" | grep -o '[0-9]*$' || echo '?')"
  printf '%5d levels: peak memory %8d KiB, wall %s, shown level reached %s\n' "$levels" "$peak" "$wall" "$shown"
  echo "$peak" >"$work/peak-$levels"
}

soak "$short"
soak "$long"
awk -v a="$(cat "$work/peak-$short")" -v b="$(cat "$work/peak-$long")" -v s="$short" -v l="$long" \
  'BEGIN { printf "peak memory %d levels / %d levels: %.3f\n", l, s, b / a }'
echo "soak: no sanitizer report"
