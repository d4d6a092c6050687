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
    # Every image the script draws is committed as drawn; images drawn elsewhere may lie beside them.
    "$1" "$scratch"
    for drawn in "$scratch"/*; do
      cmp "$drawn" "$2/$(basename "$drawn")"
    done
    for committed in "$2"/*; do
      [ -e "$scratch/$(basename "$committed")" ] || echo "drawn elsewhere: $(basename "$committed")"
    done
    ;;
  zip)
    packer=$1 built=$2
    shift 2
    mkdir "$scratch/copies"
    for f in "$@"; do
      cp "$f" "$scratch/copies/"
      set -- "$@" "$scratch/copies/$(basename "$f")"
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
