#!/usr/bin/env bash
# Soak: the playtest bot plays LEVELS levels (default 500) headless in one process under the
# AddressSanitizer + UBSan build (build/asan), with CANDIDATES shots tried per move (default 6;
# the full planner tries 52 and would need hours). Fails on any sanitizer report, leak or
# non-zero exit. Prints the process's peak resident memory every 50 levels, so growth shows,
# with what is resident at that moment split into its own memory and pages of files.
#   bench/soak.sh [LEVELS] [CANDIDATES]
# SOAK_ASAN_OPTIONS adds to ASAN_OPTIONS. ASan's quarantine of freed blocks (256 MB) and its
# allocator's caches grow the peak for hundreds of levels on their own; quarantine_size_mb=1
# shows the game's memory (use-after-free is then only caught soon after the free).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
levels="${1:-500}"
candidates="${2:-6}"
step=50

if [ -n "${PUCKMERGE_BUILD_DIR:-}" ]; then
  build="$PUCKMERGE_BUILD_DIR"
  ninja -C "$build" -j "${PUCKMERGE_JOBS:-$(nproc)}" puckmerge >&2
else
  build="$(PUCKMERGE_SANITIZE=1 "$top/scripts/build.sh" puckmerge | tail -n 1)"
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${SOAK_ASAN_OPTIONS:+:$SOAK_ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
work="$(mktemp -d /tmp/puckmerge-soak-XXXXXX)"
trap 'rm -rf "$work"' EXIT
out="$work/out.txt"
mkdir -p "$work/data"

echo "soak: $levels levels, $candidates candidate shots per move, $build/puckmerge, ASAN_OPTIONS=$ASAN_OPTIONS" >&2
start=$(date +%s)
# One level more than counted: the peak after the last counted level is read while the game
# still plays, like the others. The exit's own peak (what only the exit touches: its clean-up) is
# printed apart.
played_levels=$((levels + 1))
/usr/bin/time -f '%M' -o "$work/final-peak" "$build/puckmerge" sim --bot --bot-candidates "$candidates" \
  --levels "$played_levels" --seed 7 --data-dir "$work/data" >"$out" 2>&1 &
timer=$!
game=""
for _ in $(seq 100); do game="$(pgrep -P "$timer" || true)"; [ -n "$game" ] && break; sleep 0.1; done

# The peak resident size (VmHWM) of the game process as each multiple of $step levels ends;
# the one after the last counted level is read while the extra level plays.
next=$step
while kill -0 "$timer" 2>/dev/null; do
  played="$(grep -c 'PlaytestBot: level \(won\|lost\)' "$out" || true)"
  while [ "$played" -ge "$next" ] && [ "$next" -le "$levels" ]; do
    peak="$(awk '/^VmHWM:/ {print $2}' "/proc/$game/status" 2>/dev/null || echo '?')"
    # What is resident now, split into the process's own memory (heap and stacks) and pages of
    # files (the program and its libraries): growth of the first is what a leak shows.
    anon="$(awk '/^RssAnon:/ {print $2}' "/proc/$game/status" 2>/dev/null || echo '?')"
    file="$(awk '/^RssFile:/ {print $2}' "/proc/$game/status" 2>/dev/null || echo '?')"
    printf '%5d levels: peak memory %8s KiB (now %6s KiB own + %6s KiB of files), %5d s\n' \
      "$next" "$peak" "$anon" "$file" "$(( $(date +%s) - start ))"
    echo "$next $peak" >>"$work/peaks"
    next=$((next + step))
  done
  sleep 0.2
done
rc=0
wait "$timer" || rc=$?
played="$(grep -c 'PlaytestBot: level \(won\|lost\)' "$out" || true)"
if [ "$rc" -ne 0 ] || [ "$played" -lt "$played_levels" ] ||
   grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$out"; then
  echo "soak: exit $rc after $played of $played_levels levels, or a sanitizer report; the last lines:" >&2
  tail -n 40 "$out" >&2
  exit 1
fi
printf 'peak memory of the whole run, exit included: %s KiB, %d s\n' "$(cat "$work/final-peak")" "$(( $(date +%s) - start ))"
shown="$(grep -o '"Level_GUI": *[0-9]*' "$work/data/prefs.json" | grep -o '[0-9]*$' || echo '?')"
wins="$(grep -c 'PlaytestBot: level won' "$out" || true)"
echo "won $wins of $played levels; shown level reached $shown; $(grep -o '[0-9]* shots chosen' "$out" | tail -1)"
if [ -s "$work/peaks" ]; then
  awk 'NR == 1 { first = $2; at = $1 } { last = $2; n = $1 }
    END { printf "peak memory at %d levels / at %d levels: %.3f\n", n, at, last / first }' "$work/peaks"
fi
echo "soak: no sanitizer report"
