#!/usr/bin/env bash
# Installs what is missing (the reference libraries the benchmarks compare against included),
# builds the benchmarks in release mode and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh libpixman-1-dev libpugixml-dev libexpat1-dev libpng-dev \
  libsdl2-mixer-dev zlib1g-dev
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCL_BUILD_TESTS=OFF -DCL_BUILD_BENCH=ON \
  >/dev/null
cmake --build build-bench -j"$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for b in build-bench/bin/*_bench; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
