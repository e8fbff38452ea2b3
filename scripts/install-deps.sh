#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; installs only what is
# missing, so running it again costs nothing.
set -euo pipefail

# Extra packages may be named on the command line (the benchmarks' reference libraries).
packages=(
  "$@"
  g++ cmake make pkg-config git
  libsdl2-dev libx11-dev libjpeg62-turbo-dev libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra clang-format
  libcairo2-dev libpng-dev fonts-noto-color-emoji
  xvfb xauth zlib1g-dev
  # clang and its runtime libraries build the fuzz targets (libFuzzer, scripts/fuzz.sh)
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
