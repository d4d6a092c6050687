#!/bin/sh
# The previewer's picture of the shipped skin's configuration page equals the wizard's own: the
# demo host's picture of the real DLL on a display at 96 DPI and at 192 DPI (both with the focus
# cue on the install button, as Wine shows keyboard cues from the start). The previewer runs on
# the build folder's 96-DPI display and scales by itself (--scale). It shows the build's own
# package as it shows the folder: with no known findings beside it, the package's findings are
# listed as errors, and the picture is the same (the uninstall window's too).
#   shot_matches_wizard.sh <skin_preview.exe> <demo_host.exe> <dialoglib.dll> <res folder> <skin.zip>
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
# The package, copied where no known findings lie beside it.
cp "$5" "$scratch/skin.zip"
"$run" --timeout 120 "$1" "$(winpath "$scratch/skin.zip")" --page config --scale 100 \
  --shot "$(winpath "$scratch/package100.png")" >"$scratch/package.log"
same "$scratch/shots/page0.png" "$scratch/package100.png"
if ! grep -q ': error: .*\[unknown-attribute\]' "$scratch/package.log" || ! grep -q '^[1-9][0-9]* errors' "$scratch/package.log"; then
  echo "the package's findings were not listed:"
  cat "$scratch/package.log"
  failed=1
fi
for source in "$4" "$scratch/skin.zip"; do
  "$run" --timeout 120 "$1" "$(winpath "$source")" --page uninstalling --scale 150 \
    --shot "$(winpath "$scratch/uninstalling_$(basename "$source").png")" >/dev/null
done
same "$scratch/uninstalling_$(basename "$4").png" "$scratch/uninstalling_skin.zip.png"

WINEPREFIX=$(dirname "$WINEPREFIX")/wine-dpi192.wineprefix TESSALY_DPI=192 \
  "$run" --timeout 300 "$scratch/$(basename "$2")" --auto "$(winpath "$scratch/shots")" --suffix @200
"$run" --timeout 120 "$1" "$(winpath "$4")" --page config --scale 200 --shot "$(winpath "$scratch/preview200.png")"
same "$scratch/shots/page0@200.png" "$scratch/preview200.png"
"$run" --timeout 120 "$1" "$(winpath "$scratch/skin.zip")" --page config --scale 200 \
  --shot "$(winpath "$scratch/package200.png")" >/dev/null
same "$scratch/shots/page0@200.png" "$scratch/package200.png"
exit $failed
