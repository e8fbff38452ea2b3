#!/usr/bin/env bash
# Builds every fuzz target (clang, libFuzzer, AddressSanitizer and UBSan, in build-fuzz/) and
# runs each for the given number of seconds (default 60), all side by side. Each starts from its
# seed corpus (made at build time), its regression inputs (fuzz/regressions/<target>/) and what
# earlier runs here found (build-fuzz/corpus/<target>/). Prints executions and findings per
# target; exits non-zero on any crash, leak, timeout or out-of-memory, whose inputs are kept in
# build-fuzz/findings/<target>/.
#   bash scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds="${1:-60}"
shift || true

export CC=clang CXX=clang++
ASAN_OPTIONS=detect_leaks=0 cmake -S . -B build-fuzz -DCL_FUZZ=ON -DCL_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" >/dev/null
ASAN_OPTIONS=detect_leaks=0 cmake --build build-fuzz -j"$(nproc)" --target fuzz_all

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in build-fuzz/bin/fuzz_*; do
    name="${exe##*/fuzz_}"
    case "$name" in make_seeds | make_game_seeds | demo_images) continue ;; esac
    targets+=("$name")
  done
fi

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
logs=build-fuzz/logs
rm -rf "$logs" build-fuzz/findings
mkdir -p "$logs"
pids=()
for name in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$name
  findings=build-fuzz/findings/$name
  mkdir -p "$corpus" "$findings" "fuzz/regressions/$name"
  seeds=build-fuzz/fuzz/seeds/$name
  [ -d "$seeds" ] || seeds=
  dict=
  [ -f "fuzz/dictionaries/$name.dict" ] && dict="-dict=fuzz/dictionaries/$name.dict"
  # One input may take 10 s and 2 GB at most: anything beyond is a finding.
  "build-fuzz/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" $dict \
    "$corpus" $seeds "fuzz/regressions/$name" >"$logs/$name.log" 2>&1 &
  pids+=($!)
done
codes=()
for pid in "${pids[@]}"; do
  code=0
  wait "$pid" || code=$?
  codes+=("$code")
done

failed=0
printf '%-14s %12s %10s  %s\n' target executions "exec/s" findings
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  log=$logs/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  found=$(find "build-fuzz/findings/$name" -type f | wc -l)
  if [ "${codes[$i]}" -ne 0 ] || [ "$found" -gt 0 ]; then
    failed=1
    found="$found (exit ${codes[$i]}, see $log)"
  fi
  printf '%-14s %12s %10s  %s\n' "$name" "${runs:-?}" "${rate:-?}" "$found"
done
if [ "$failed" -ne 0 ]; then
  echo "fuzzing found faults: inputs in build-fuzz/findings/<target>/"
  exit 1
fi
echo "no findings"
