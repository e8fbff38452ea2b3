#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game
# (for example -no3d, -ScreenWidth 1280 -ScreenHeight 720, -Widescreen).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCL_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target corvantis-lindmere
exec ./build/bin/corvantis-lindmere "$@"
