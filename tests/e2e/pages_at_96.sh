#!/bin/sh
# At 100 % the display scale changes nothing: the demo host's walk-through pictures of the pages
# equal, pixel for pixel, those of the wizard before the kit learnt display scales (committed
# in the reference folder). What varies from run to run is masked in both: the free space of
# the disk, the progress bar's position and the installing tip's dots; and so is the focus
# rectangle the wizard has drawn since it shows keyboard cues (Wine's setting shows them from the
# start), around the options button that took the walk-through's click and around each page's
# default button, which holds the focus when its page shows (the references predate both). The
# uninstall dialog's three pages are compared with the pictures it drew when it was made.
#   pages_at_96.sh <demo_host.exe> <dialoglib.dll> <reference folder>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$1" "$2" "$scratch/"
mkdir "$scratch/shots"
"$here/../../scripts/wine-run.sh" --timeout 180 "$scratch/$(basename "$1")" --auto "Z:$(echo "$scratch/shots" | tr / '\\')"
"$here/../../scripts/wine-run.sh" --timeout 120 "$scratch/$(basename "$1")" --uninstall \
  --auto "Z:$(echo "$scratch/shots" | tr / '\\')"

reference=$3
failed=0
check() { # <picture> <masked rectangles...>
  name=$1
  shift
  draw=""
  for r in "$@"; do draw="$draw rectangle $r"; done
  ref=$reference/$name act=$scratch/shots/$name
  if [ ! -f "$act" ]; then
    echo "missing picture $name"
    failed=1
    return
  fi
  if [ -n "$draw" ]; then
    convert "$ref" -fill black -draw "$draw" "$scratch/ref-$name"
    convert "$act" -fill black -draw "$draw" "$scratch/act-$name"
  else
    cp "$ref" "$scratch/ref-$name"
    cp "$act" "$scratch/act-$name"
  fi
  differing=$(compare -metric AE "$scratch/ref-$name" "$scratch/act-$name" null: 2>&1 || true)
  echo "$name: $differing pixels differ"
  [ "$differing" = 0 ] || failed=1
}
check page0.png "201,241 380,280"
check page0_options.png "236,367 485,389" "481,335 565,360"
check page1_installing.png "26,311 555,316" "26,332 115,351"
check page2_finish.png "211,251 370,300"
# The uninstall dialog's pages as first drawn with its own code: its tip's dots vary.
check uninstall0_confirm.png
check uninstall1_uninstalling.png "26,372 117,395"
check uninstall2_done.png
exit $failed
