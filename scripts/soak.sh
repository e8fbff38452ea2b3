#!/usr/bin/env bash
# The long soak: the scripted player (tests/soak/soak_player.cpp) plays the real game for the
# given number of seconds (default 3600) on both drawing paths, in two optimised builds at once:
#   build-soak/           as players run it: no frame outside a loading may take over 50 ms of
#                         work, and the resident size at the end must be within 10% of the size
#                         after the first minute (taken once every level it plays has been
#                         played once);
#   build-soak-sanitize/  with AddressSanitizer and UndefinedBehaviorSanitizer: the first report
#                         ends the run, and the same memory check holds. The sanitizers make
#                         the code several times slower, so its frames are not judged.
# Logs go to build-soak/soak/; exits non-zero when a run failed.
#   bash scripts/soak.sh [seconds] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds="${1:-3600}"
seed="${2:-7}"
plain=build-soak
sanitized=build-soak-sanitize
cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCL_SANITIZE=OFF >/dev/null
cmake -S . -B "$sanitized" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCL_SANITIZE=ON >/dev/null
cmake --build "$plain" -j"$(nproc)" --target soak-player game_content
cmake --build "$sanitized" -j"$(nproc)" --target soak-player game_content

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
logs=$plain/soak
mkdir -p "$logs"
runs=(accelerated software accelerated-sanitize software-sanitize)
pids=()
# The players do not stop on a terminal's interrupt by themselves.
trap 'kill -9 "${pids[@]}" 2>/dev/null || true' INT TERM
"$plain/bin/soak-player" "$seconds" "$seed" >"$logs/accelerated.log" 2>&1 &
pids+=($!)
"$plain/bin/soak-player" "$seconds" "$((seed + 1))" -no3d >"$logs/software.log" 2>&1 &
pids+=($!)
"$sanitized/bin/soak-player" "$seconds" "$seed" --no-frame-limit \
  >"$logs/accelerated-sanitize.log" 2>&1 &
pids+=($!)
"$sanitized/bin/soak-player" "$seconds" "$((seed + 1))" -no3d --no-frame-limit \
  >"$logs/software-sanitize.log" 2>&1 &
pids+=($!)
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
for run in "${runs[@]}"; do
  echo "== $run"
  grep -E '^soak|^slow frame|ERROR|runtime error' "$logs/$run.log" || true
done
if [ "$failed" -ne 0 ]; then
  echo "the soak failed: see $logs/"
  exit 1
fi
echo "soak clean"
