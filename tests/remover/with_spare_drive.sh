#!/usr/bin/env bash
# Maps a free drive letter of the Wine prefix to a new empty folder, runs the given command with
# REMOVER_TEST_DRIVE naming that drive ("R:"), then removes the mapping and the folder.
# Usage: WINEPREFIX=... with_spare_drive.sh command [args...]
set -uo pipefail
: "${WINEPREFIX:?WINEPREFIX must be set}"
here=$(cd "$(dirname "$0")" && pwd)
"$here/../../scripts/wine-prefix.sh" || exit 1
devices="$WINEPREFIX/dosdevices"
folder=$(mktemp -d)
link=""
# Creating the link is the claim: ln fails when another run holds the letter.
for letter in r s t u v w x y; do
  if ln -sT "$folder" "$devices/$letter:" 2>/dev/null; then
    link="$devices/$letter:"
    break
  fi
done
if [ -z "$link" ]; then
  echo "with_spare_drive.sh: no free drive letter in $devices" >&2
  rm -rf "$folder"
  exit 1
fi
cleanup() { rm -f "$link"; rm -rf "$folder"; }
trap cleanup EXIT
REMOVER_TEST_DRIVE="${letter^^}:" "$@"
