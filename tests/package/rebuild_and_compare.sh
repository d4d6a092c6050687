#!/bin/sh
# Rebuilds a skin artefact in a scratch folder and compares it byte for byte with the one in use
# (for images: each one the art script draws; images drawn by other means are only listed).
#   rebuild_and_compare.sh images <draw.sh> <committed images folder>
#   rebuild_and_compare.sh zip <pack_skin.py> <built skin.zip> <source files...>
# The zip is packed from fresh copies of the sources, whose file times are now: the archive must
# not depend on when or from which copies it was made.
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mode=$1
shift
case $mode in
  images)
    # Every image the script draws is committed as drawn, the dark partners in dark/ too; images
    # drawn elsewhere may lie beside them.
    "$1" "$scratch"
    drawn_count=0
    for drawn in $(cd "$scratch" && find . -type f | sort); do
      cmp "$scratch/$drawn" "$2/$drawn"
      drawn_count=$((drawn_count + 1))
    done
    for committed in $(cd "$2" && find . -type f -name '*.png' | sort); do
      [ -e "$scratch/$committed" ] || echo "drawn elsewhere: ${committed#./}"
    done
    echo "$drawn_count images drawn and compared"
    ;;
  zip)
    packer=$1 built=$2
    shift 2
    mkdir "$scratch/copies"
    mkdir "$scratch/copies/dark"
    for f in "$@"; do
      # A dark partner keeps its folder's name, which the packer reads.
      case $(basename "$(dirname "$f")") in dark) copy=$scratch/copies/dark/$(basename "$f") ;; *) copy=$scratch/copies/$(basename "$f") ;; esac
      cp "$f" "$copy"
      set -- "$@" "$copy"
      shift
    done
    python3 "$packer" "$scratch/skin.zip" "$@"
    cmp "$built" "$scratch/skin.zip"
    ;;
  *)
    echo "rebuild_and_compare.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac
