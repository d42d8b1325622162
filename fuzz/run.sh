#!/usr/bin/env bash
# Builds the fuzz targets (clang, ASan + UBSan + libFuzzer) and runs each for SECONDS seconds
# (default 60), one after the other, from its seed corpus in fuzz/corpus/<target>/.
#   fuzz/run.sh [SECONDS] [TARGET...]
# New inputs go to build/fuzz/corpus/<target>/ (the committed seeds stay as they are); a
# crashing input is written to build/fuzz/crashes/<target>/. Exit status 1 when any target
# crashed, with the reproducer named on the last lines.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="$top/build/fuzz"
jobs="${PUCKMERGE_JOBS:-2}"

cmake -S "$top/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
ninja -C "$build" -j "$jobs" >&2

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$top"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for t in "${targets[@]}"; do
  exe="$build/fuzz_$t"
  [ -x "$exe" ] || { echo "no fuzz target $t" >&2; failed+=("$t (missing)"); continue; }
  work="$build/corpus/$t"; crashes="$build/crashes/$t"
  mkdir -p "$work" "$crashes"
  log="$build/log/$t.txt"
  mkdir -p "$build/log"
  echo "== $t: ${seconds}s" >&2
  if (cd "$crashes" && "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="$crashes/" -print_final_stats=1 "$work" "$top/fuzz/corpus/$t" >"$log" 2>&1); then
    grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$log" | tail -2 >&2 || true
  else
    tail -n 40 "$log" >&2
    failed+=("$t: $crashes/$(ls -t "$crashes" | head -1)")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: crashes found:" >&2
  for f in "${failed[@]}"; do echo "  $f" >&2; done
  exit 1
fi
echo "fuzz: ${#targets[@]} target(s), ${seconds}s each, no crash" >&2
