#!/bin/sh
# Start-up to the first drawn frame of the game scene, and the peak memory of the windowed
# game, measured whole-process under a virtual display. Each run starts in a fresh data folder
# with the bundled configuration and no configuration host (the default build settings).
#   bench/startup_bench.sh [BUILD_DIR] [RUNS]
# Needs xvfb-run; GNU time (/usr/bin/time) for the memory figure.
set -eu
BUILD=${1:-build/release}
RUNS=${2:-7}
GAME="$BUILD/puckmerge"
[ -x "$GAME" ] || { echo "no game binary at $GAME" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

figures=""
i=0
while [ "$i" -lt "$RUNS" ]; do
    i=$((i + 1))
    data="$WORK/run$i"
    xvfb-run -a "$GAME" --data-dir "$data" --seconds 1.2 >/dev/null 2>&1 || true
    s=$(sed -n 's/.*First game frame drawn \([0-9.]*\) s after start.*/\1/p' "$data/puckmerge.log" | head -n 1)
    [ -n "$s" ] || { echo "run $i: no game frame logged" >&2; continue; }
    figures="$figures $s"
done
echo "$figures" | tr ' ' '\n' | sed '/^$/d' | sort -n | awk -v goal=0.5 '
    { v[NR] = $1 }
    END {
        if (NR == 0) { print "no figures"; exit 1 }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "start-up to first game frame: median %.3f s (min %.3f, max %.3f, %d runs); goal %.1f s: %s\n",
               m, v[1], v[NR], NR, goal, (m < goal ? "met" : "NOT met")
    }'

if [ -x /usr/bin/time ]; then
    /usr/bin/time -v -o "$WORK/time.txt" xvfb-run -a "$GAME" --data-dir "$WORK/memory" --seconds 10 >/dev/null 2>&1 || true
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$WORK/time.txt")
    # xvfb-run's own processes are included in GNU time's figure only as the largest child;
    # the game is the largest.
    [ -n "$kb" ] && awk -v kb="$kb" 'BEGIN { printf "peak memory of the windowed game (10 s of play): %.1f MB; goal 80 MB: %s\n", kb / 1024, (kb / 1024 < 80 ? "met" : "NOT met") }'
fi
