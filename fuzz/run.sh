#!/usr/bin/env bash
# Builds the fuzz targets (clang, ASan + UBSan + libFuzzer) and runs each for SECONDS seconds
# (default 60) from its seed corpus in fuzz/corpus/<target>/, as many at once as there are jobs.
#   fuzz/run.sh [--ci] [SECONDS] [TARGET...]
# --ci is the short pass of .ci/run: 10 s each by default, in build/fuzz-ci, compiled without
# optimisation because there the compile costs far more than the fuzzing.
# New inputs go to <build>/corpus/<target>/ (the committed seeds stay as they are); a crashing
# input is written to <build>/crashes/<target>/. Exit status 1 when any target crashed, leaked,
# hung (an input over 20 s) or drew a sanitizer report, with the reproducer named on the last lines.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
ci=0
if [ "${1:-}" = "--ci" ]; then ci=1; shift; fi
seconds="${1:-$([ "$ci" = 1 ] && echo 10 || echo 60)}"
shift || true
jobs="${PUCKMERGE_JOBS:-$(nproc)}"

if [ "$ci" = 1 ]; then
  build="$top/build/fuzz-ci"
  flags=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -gline-tables-only")
else
  build="$top/build/fuzz"
  flags=()
fi
"$top/scripts/install-deps.sh" fuzz >&2
cmake -S "$top/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${flags[@]}" >/dev/null
ninja -C "$build" -j "$jobs" >&2

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$top"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
mkdir -p "$build/log" "$build/status"

# Runs one target; its log is <build>/log/<target>.txt, its verdict <build>/status/<target>.
fuzz_one() {
  local t="$1" exe="$build/fuzz_$1" work="$build/corpus/$1" crashes="$build/crashes/$1"
  local log="$build/log/$t.txt" rc=0
  mkdir -p "$work" "$crashes"
  if [ ! -x "$exe" ]; then echo "missing" >"$build/status/$t"; return; fi
  (cd "$crashes" && "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
     -artifact_prefix="$crashes/" -print_final_stats=1 "$work" "$top/fuzz/corpus/$t" >"$log" 2>&1) || rc=$?
  if [ "$rc" -eq 0 ] && ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:" "$log"; then
    echo "ok" >"$build/status/$t"
  else
    echo "exit $rc" >"$build/status/$t"
  fi
}

echo "fuzz: ${#targets[@]} target(s), ${seconds}s each, $jobs at a time" >&2
for t in "${targets[@]}"; do
  rm -f "$build/status/$t"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$t" &
done
wait

failed=()
for t in "${targets[@]}"; do
  status="$(cat "$build/status/$t" 2>/dev/null || echo "no verdict")"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/log/$t.txt" 2>/dev/null | tail -1)"
  printf '  %-16s %-8s %s inputs\n' "$t" "$status" "${runs:-?}" >&2
  if [ "$status" != "ok" ]; then
    [ -f "$build/log/$t.txt" ] && tail -n 40 "$build/log/$t.txt" >&2
    failed+=("$t ($status): $build/crashes/$t/$(ls -t "$build/crashes/$t" 2>/dev/null | head -1)")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failures:" >&2
  for f in "${failed[@]}"; do echo "  $f" >&2; done
  exit 1
fi
echo "fuzz: ${#targets[@]} target(s), ${seconds}s each, no crash, leak, hang or sanitizer report" >&2
