#!/usr/bin/env bash
# Runs the whole test binary in one process per seed, in shuffled order, the seeds side by side:
# a test that leans on what another left behind in the process fails here.
# Usage: scripts/test-shuffled.sh [SEED...] (default 1 2 3). PUCKMERGE_SANITIZE=1 as for test.sh.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dir="$("$top/scripts/build.sh" puckmerge_tests | tail -n 1)"
. "$top/scripts/sanitizer-env.sh"
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)
# Tests whose whole work is a child process under a virtual display share nothing with this
# process; the main run has them, here they would only double the wall time.
in_children="-ShellWindowSweep.*:Renderers/ShellWaylandWindow.*:Devices/ShellAimWithoutPointer.*:Devices/ShellMenuWithoutPointer.*:ShellWindowIdentity.*:ShellSecondStart.*"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
pids=()
for seed in "${seeds[@]}"; do
    (cd "$dir/tests" && ./puckmerge_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_filter="$in_children" >"$logs/$seed.log" 2>&1) &
    pids+=($!)
done
failed=0
for i in "${!seeds[@]}"; do
    seed="${seeds[$i]}"
    if wait "${pids[$i]}"; then
        echo "shuffled run, seed $seed: $(grep -E '^\[  PASSED  \]' "$logs/$seed.log" | tail -n 1)"
    else
        failed=1
        echo "shuffled run, seed $seed FAILED:"
        # Each failure with what it printed after it, then the sanitizer's summary if any.
        grep -E -A 25 'Failure$|ERROR: ' "$logs/$seed.log" | head -n 150 || true
        grep -E '^\[  FAILED  \]|SUMMARY: ' "$logs/$seed.log" || tail -n 40 "$logs/$seed.log"
    fi
done
exit "$failed"
