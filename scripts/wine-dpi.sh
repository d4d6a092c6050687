#!/usr/bin/env bash
# Sets the display DPI of the Wine prefix named by WINEPREFIX: the DWORD LogPixels under
# HKCU\Control Panel\Desktop, which Wine's GetDpiForWindow then answers for DPI-aware windows.
# Only prefixes made for one DPI (their name holds "dpi") are changed, so a prefix that other
# tests share is never left at another scale. Later calls with the same DPI return at once.
# Usage: wine-dpi.sh DPI
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must be set}"
dpi=${1:?usage: wine-dpi.sh DPI}
case $dpi in ''|*[!0-9]*) echo "wine-dpi.sh: DPI must be a number: $dpi" >&2; exit 2 ;; esac
case $(basename "$WINEPREFIX") in
  *dpi*) ;;
  *) echo "wine-dpi.sh: refusing to change the shared prefix $WINEPREFIX" >&2; exit 2 ;;
esac
export WINEPREFIX WINEDEBUG=-all
marker=$WINEPREFIX/.tessaly-dpi
[ "$(cat "$marker" 2>/dev/null)" = "$dpi" ] && exit 0
exec 9>"$WINEPREFIX.lock"
flock 9
[ "$(cat "$marker" 2>/dev/null)" = "$dpi" ] && exit 0
timeout 120 /usr/lib/wine/wine64 reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  >/dev/null 2>&1
# The value is read when the prefix's wineserver starts: let this one end first.
timeout 60 wineserver -w || true
echo "$dpi" > "$marker"
