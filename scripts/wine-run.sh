#!/usr/bin/env bash
# Runs a Windows program under wine64 with a timeout. Creates the prefix on first use and
# starts a private Xvfb when no DISPLAY is set. Exit code: the program's, or 124 on timeout.
# With TESSALY_DPI set, the prefix's display DPI is set to it first (scripts/wine-dpi.sh).
# With TESSALY_OWN_DISPLAY=1 the program gets a private Xvfb even when DISPLAY is set: tests that
# run side by side then never share a screen, its focus or its pointer.
# Usage: wine-run.sh [--timeout SECONDS] program.exe [args...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
limit=300
if [ "${1:-}" = "--timeout" ]; then limit=$2; shift 2; fi
: "${WINEPREFIX:=$PWD/wine.wineprefix}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all}
"$here/wine-prefix.sh" || exit 1
if [ -n "${TESSALY_DPI:-}" ]; then "$here/wine-dpi.sh" "$TESSALY_DPI" || exit 1; fi
xvfb_pid=""
if [ -z "${DISPLAY:-}" ] || [ "${TESSALY_OWN_DISPLAY:-}" = 1 ]; then
  read -r DISPLAY xvfb_pid < <("$here/xvfb.sh") || exit 1
  export DISPLAY
  # The prefix's wineserver and desktop live a moment longer than the program: they end before
  # the screen they show on, so the next program in this prefix finds no desktop on a dead
  # screen. Also when CTest stops the run at its time limit: no server outlives its test.
  trap 'timeout 30 wineserver -w; kill "$xvfb_pid" 2>/dev/null' EXIT
  trap 'exit 143' TERM INT
fi
timeout --kill-after=10 "$limit" /usr/lib/wine/wine64 "$@"
