#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Idempotent: when all
# packages are present it only checks and returns. wine32 is left out on purpose:
# these kernels cannot run 32-bit programs. ccache lets a fresh clone reuse what an earlier
# build on the machine compiled (scripts/build.sh uses it when present).
set -euo pipefail

packages=(
  cmake make python3 git ccache
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 libz-mingw-w64-dev binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  zlib1g-dev libstb-dev googletest
  clang libclang-rt-14-dev
  wine wine64 xvfb x11-utils xdotool
  fonts-wqy-microhei imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
