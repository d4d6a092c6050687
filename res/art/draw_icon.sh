#!/usr/bin/env bash
# Draws the window's icon, res/icon/tessaly.ico, from the logo's art (the disc, the "T" and the
# leaf of logo.png in draw.sh): one picture drawn anew at every size the taskbar, the title bar
# and Alt+Tab ask for at 100 % to 200 % display scale (16 to 64 pixels) and 256 for large views,
# so each is sharp rather than an enlargement or a blur. Reproducible as draw.sh is: a second run
# writes the same bytes.
# Usage: res/art/draw_icon.sh [output folder]   (default: res/icon beside this script's parent)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../icon}
mkdir -p "$out"
out=$(cd "$out" && pwd)
export MAGICK_TIME_LIMIT=120
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

green=#67BF30
sizes="16 20 24 32 40 48 64 256"

# The logo at size x size: its 128-unit drawing mapped onto the pixels (centres on whole
# coordinates, as draw.sh maps its 2x art). The rim is left out where it would be under a pixel.
for size in $sizes; do
  s=$(awk -v n="$size" 'BEGIN { printf "%.6f", n / 128 }')
  o=$(awk -v n="$size" 'BEGIN { printf "%.6f", (n / 128 - 1) / 2 }')
  t="affine $s,0,0,$s,$o,$o"
  rim=()
  [ "$size" -ge 48 ] && rim=(-fill none -stroke "rgba(255,255,255,0.35)" -strokewidth 3 -draw "$t circle 64,64 64,9")
  convert -size "${size}x${size}" gradient:#4BA8F5-#1C62BE \
    \( -size "${size}x${size}" xc:black -fill white -draw "$t circle 64,64 64,2" \) \
    -alpha off -compose CopyOpacity -composite -compose Over \
    "${rim[@]}" -stroke none -fill white \
    -draw "$t path 'M 30,42 Q 64,30 98,42 L 98,56 Q 64,45 30,56 Z'" \
    -draw "$t roundrectangle 56,48 72,104 3,3" \
    -fill "$green" -draw "$t path 'M 74,100 Q 78,74 102,66 Q 100,92 74,100 Z'" \
    +repage -strip -depth 8 "PNG32:$work/$size.png"
done

files=()
for size in $sizes; do files+=("$work/$size.png"); done
convert "${files[@]}" -strip "$out/tessaly.ico"
