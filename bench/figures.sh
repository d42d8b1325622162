#!/usr/bin/env bash
# Whole-process figures of the release build in one table, each measured in this run:
#   frame cost against bare Box2D      bench/physics_step_bench
#   simulation speed against real time bench/level_speed_bench when built, else a 60 s sim run
#   start-up time                      `puckmerge sim --seconds 0.5`; the window's first frame
#   game components, drawn frame       bench/puck_frame_bench, bench/render_frame_bench
#   peak memory                        headless (60 s sim) and windowed (5 s under xvfb-run)
# Timed whole processes are run RUNS times (default 5); medians are printed.
#   bench/figures.sh [RUNS]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
build="${PUCKMERGE_BUILD_DIR:-$top/build/release}"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPUCKMERGE_BENCH=ON >/dev/null
targets=(puckmerge physics_step_bench)
optional=(level_speed_bench puck_frame_bench render_frame_bench level_teardown_bench)
for t in "${optional[@]}"; do
  ninja -C "$build" -t targets all 2>/dev/null | grep -q "^$t:" && targets+=("$t")
done
ninja -C "$build" -j "${PUCKMERGE_JOBS:-2}" "${targets[@]}" >&2

work="$(mktemp -d /tmp/puckmerge-figures-XXXXXX)"
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "?"; else print v[int((NR + 1) / 2)] }'; }

# Runs a command RUNS times in fresh data folders (after one unmeasured run); sets WALL (s)
# and PEAK (KiB) to the medians. The command's "DATA" argument is replaced by the folder.
measure() {
  local i walls="$work/walls" peaks="$work/peaks"
  : >"$walls"; : >"$peaks"
  for i in $(seq 0 "$runs"); do
    local data="$work/data-$i" args=()
    rm -rf "$data"; mkdir -p "$data"
    for a in "$@"; do args+=("${a/DATA/$data}"); done
    /usr/bin/time -f '%e %M' -o "$work/t" "${args[@]}" >/dev/null 2>&1 || true
    [ "$i" -eq 0 ] && continue  # warm-up
    awk '{print $1}' "$work/t" >>"$walls"
    awk '{print $2}' "$work/t" >>"$peaks"
  done
  WALL="$(median <"$walls")"
  PEAK="$(median <"$peaks")"
}

rows=()
row() { rows+=("$(printf '%-50s %s' "$1" "$2")"); }

echo "== frame cost: bench/physics_step_bench" >&2
physics="$("$build/bench/physics_step_bench")"
echo "$physics" >&2
# The C++ benchmarks print each figure as median (min-max, runs) with its goal: taken as printed.
while IFS= read -r line; do rows+=("$line"); done < <(grep -E "layer / bare" <<<"$physics")

if [ -x "$build/bench/puck_frame_bench" ]; then
  echo "== game components' frame cost: bench/puck_frame_bench" >&2
  "$build/bench/puck_frame_bench" 2>&1 | tee "$work/pucks" >&2 || true
  while IFS= read -r line; do rows+=("$line"); done < <(grep -E "game / bare" "$work/pucks")
fi
if [ -x "$build/bench/render_frame_bench" ]; then
  echo "== drawn frame: bench/render_frame_bench" >&2
  "$build/bench/render_frame_bench" 2>&1 | tee "$work/render" >&2 || true
  while IFS= read -r line; do rows+=("$line"); done < <(grep -E "^drawn frame" "$work/render")
fi
if [ -x "$build/bench/level_teardown_bench" ]; then
  echo "== ending a level: bench/level_teardown_bench" >&2
  "$build/bench/level_teardown_bench" 2>&1 | tee "$work/teardown" >&2 || true
  while IFS= read -r line; do rows+=("$line"); done < <(grep -E "/ 100 connections" "$work/teardown")
fi
if [ -x "$build/bench/level_speed_bench" ]; then
  echo "== simulation speed: bench/level_speed_bench" >&2
  "$build/bench/level_speed_bench" 2>&1 | tee "$work/speed" >&2 || true
  row "simulation speed, bot levels (level_speed_bench)" "$(sed -n 's/^game speed: \([0-9]* x real time\).*/\1, without the bot'"'"'s thinking/p' "$work/speed" | head -n 1)"
  row "peak memory, bot levels (level_speed_bench)" "$(sed -n 's/^peak memory (VmHWM): \([0-9.]* MB\).*/\1/p' "$work/speed" | head -n 1)"
fi
measure "$build/puckmerge" sim --seconds 60 --data-dir DATA
sim60="$WALL"
row "headless 60 s of game: wall time" "${sim60} s (game/real = $(awk -v w="$sim60" 'BEGIN { printf "%.0f", (w > 0 ? 60 / w : 0) }')x)"
row "peak memory headless (60 s sim)" "$PEAK KiB"

measure "$build/puckmerge" sim --seconds 0.5 --data-dir DATA
row "start-up, headless (sim --seconds 0.5)" "$WALL s, peak $PEAK KiB"

if command -v xvfb-run >/dev/null; then
  # Timed inside xvfb-run, so the figures are the game's and not the X server's. A window run
  # of 1 s: its wall time less that second is the start-up; a run of 5 s gives the peak memory.
  windowed() {
    : >"$work/w-walls"; : >"$work/w-peaks"
    for i in $(seq 0 "$runs"); do
      rm -rf "$work/wd"; mkdir -p "$work/wd"
      SDL_AUDIODRIVER=dummy xvfb-run -a /usr/bin/time -f '%e %M' -o "$work/inner" "$build/puckmerge" --data-dir "$work/wd" --seconds "$@" \
        >/dev/null 2>&1 || true
      [ "$i" -eq 0 ] && continue
      awk '{print $1}' "$work/inner" >>"$work/w-walls"
      awk '{print $2}' "$work/inner" >>"$work/w-peaks"
    done
    WALL="$(median <"$work/w-walls")"; PEAK="$(median <"$work/w-peaks")"
  }
  : >"$work/firsts"
  for i in $(seq 1 "$runs"); do
    rm -rf "$work/wd"; mkdir -p "$work/wd"
    SDL_AUDIODRIVER=dummy xvfb-run -a "$build/puckmerge" --data-dir "$work/wd" --seconds 1.5 >/dev/null 2>&1 || true
    sed -n 's/.*First game frame drawn \([0-9.]*\) s after start.*/\1/p' "$work/wd/puckmerge.log" | head -n 1 >>"$work/firsts"
  done
  row "start-up, windowed: first game frame drawn" "$(median <"$work/firsts") s (the game's own log line)"
  windowed 5
  row "peak memory windowed (5 s under xvfb-run)" "$PEAK KiB"
  # The CJK face is the largest file the game opens.
  windowed 5 --language ja
  row "peak memory windowed in Japanese (goal <= 50 MB)" "$PEAK KiB"
else
  row "windowed figures" "skipped: xvfb-run is not installed"
fi

echo
echo "figures (medians of $runs runs where timed; release build; this machine, this run)"
printf '%s\n' "${rows[@]}"
