#!/usr/bin/env bash
# The long soak: the scripted player (tests/soak/soak_player.cpp) plays the real game for the
# given number of seconds (default 3600) on both drawing paths side by side, in an optimised
# build with AddressSanitizer and UndefinedBehaviorSanitizer of its own (build-soak/). Each run
# checks that the resident size at the end is within 10% of the size after the first minute
# (taken once every level it plays has been played once), that no frame outside a loading took
# over 50 ms of work, and ends at the first sanitizer report. Logs go to build-soak/soak/;
# exits non-zero when a run failed.
#   bash scripts/soak.sh [seconds] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds="${1:-3600}"
seed="${2:-7}"
build=build-soak
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCL_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target soak-player game_content

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
logs=$build/soak
mkdir -p "$logs"
"$build/bin/soak-player" "$seconds" "$seed" >"$logs/accelerated.log" 2>&1 &
accelerated=$!
"$build/bin/soak-player" "$seconds" "$((seed + 1))" -no3d >"$logs/software.log" 2>&1 &
software=$!
failed=0
wait "$accelerated" || failed=1
wait "$software" || failed=1
for path in accelerated software; do
  echo "== $path"
  grep -E '^soak|ERROR|runtime error' "$logs/$path.log" || true
done
if [ "$failed" -ne 0 ]; then
  echo "the soak failed: see $logs/"
  exit 1
fi
echo "soak clean"
