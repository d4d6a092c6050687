#!/bin/sh
# Rebuilds a skin artefact in a scratch folder and compares it byte for byte with the one in use.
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
    "$1" "$scratch"
    diff -r "$2" "$scratch"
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
