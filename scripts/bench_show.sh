#!/usr/bin/env bash
# Times the wizard's first frame beside the bare windows on a 100 % and a 200 % display:
# bench_show in a prefix made for each DPI (copied from the build's prefix on first use), one
# scale after the other, each printing its ratios, steps and memory.
# Usage: scripts/bench_show.sh [runs]        (after scripts/build.sh win64; runs: at least 9)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/build/win64"
export TESSALY_WINE_TEMPLATE=$PWD/wine.wineprefix
for dpi in 96 192; do
  echo "== bench_show at $dpi DPI"
  WINEPREFIX=$PWD/wine-dpi$dpi.wineprefix TESSALY_DPI=$dpi \
    "$root/scripts/wine-run.sh" --timeout 1800 tools/bench_show/bench_show.exe "$@"
done
