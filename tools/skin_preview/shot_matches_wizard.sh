#!/bin/sh
# The previewer's picture of the shipped skin's configuration page equals the wizard's own: the
# demo host's picture of the real DLL on a display at 96 DPI and at 192 DPI (both with the focus
# cue on the install button, as Wine shows keyboard cues from the start). The previewer runs on
# the build folder's 96-DPI display and scales by itself (--scale).
#   shot_matches_wizard.sh <skin_preview.exe> <demo_host.exe> <dialoglib.dll> <res folder>
# Environment: WINEPREFIX (96 DPI); the 192-DPI prefix lies beside it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
run="$here/../../scripts/wine-run.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# printf, not echo: a shell's echo may read "\r" in "Z:\work\res" as a carriage return.
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }
cp "$2" "$3" "$scratch/"
mkdir "$scratch/shots"

failed=0
same() { # <expected> <actual>
  if [ ! -f "$2" ]; then
    echo "missing picture $2"
    failed=1
    return
  fi
  differing=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  echo "$(basename "$2"): $differing pixels differ from $(basename "$1")"
  [ "$differing" = 0 ] || failed=1
}

"$run" --timeout 300 "$scratch/$(basename "$2")" --auto "$(winpath "$scratch/shots")"
"$run" --timeout 120 "$1" "$(winpath "$4")" --page config --scale 100 --shot "$(winpath "$scratch/preview100.png")"
same "$scratch/shots/page0.png" "$scratch/preview100.png"

WINEPREFIX=$(dirname "$WINEPREFIX")/wine-dpi192.wineprefix TESSALY_DPI=192 \
  "$run" --timeout 300 "$scratch/$(basename "$2")" --auto "$(winpath "$scratch/shots")" --suffix @200
"$run" --timeout 120 "$1" "$(winpath "$4")" --page config --scale 200 --shot "$(winpath "$scratch/preview200.png")"
same "$scratch/shots/page0@200.png" "$scratch/preview200.png"
exit $failed
