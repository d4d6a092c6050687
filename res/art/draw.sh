#!/usr/bin/env bash
# Draws the skin's twenty-seven images into res/images/, and the dark partners of thirteen of them
# into res/images/dark/, with ImageMagick and the WenQuanYi Micro Hei font, each twice: "name.png" at the skin's own size and "name@2x.png" at twice that size for
# displays scaled above 100 %. The drawing is resolution-independent: every shape is written in
# the 1x image's coordinates and drawn through a scaling transform, so the 2x image is the same
# picture with twice the detail, not an enlargement. The output is reproducible: no time chunks, no metadata, fixed 8-bit RGBA PNGs, so a
# second run writes the same bytes and the committed images only change when this script does.
# Usage: res/art/draw.sh [output folder]   (default: the images folder beside this script's parent)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../images}
mkdir -p "$out"
out=$(cd "$out" && pwd)
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
[ -f "$font" ] || { echo "draw.sh: missing $font (fonts-wqy-microhei)" >&2; exit 1; }
export MAGICK_TIME_LIMIT=120

# Brand colours: the link blue of the layouts and the finish button's green.
blue=#2786E4; blue_light=#4B9FF0; blue_dark=#1A6CC0
green=#67BF30; green_dark=#559F26

# Writes the current image as 8-bit RGBA without dates, text chunks, profiles or a virtual
# canvas (a stacked image must not remember its first slice's page size), into the
# output folder (or to an absolute path, for slices).
save() { # save <convert args...> <file name or absolute path>
  local name=${*: -1} path
  case $name in /*) path=$name ;; *) path=$out/$(f "$name") ;; esac
  convert "${@:1:$#-1}" +repage -strip +set date:create +set date:modify \
    -define png:exclude-chunk=bKGD,caNv,cHRM,gAMA,vpAg,oFFs,date,time,tIME \
    -define png:compression-level=9 \
    -depth 8 "PNG32:$path"
}

# The drawing scale k (1 or 2) and the file-name suffix that goes with it; set by draw_set.
k=1
suffix=
n() { echo $(($1 * k)); }                 # a length in pixels at the drawing scale
sz() { echo "$(n "$1")x$(n "$2")"; }     # a -size argument
# An MVG drawing string in 1x coordinates. Pixel centres lie on whole coordinates, so the scaling
# maps x to k*x + (k-1)/2: the image's edges stay its edges; stroke widths scale with it.
d() {
  if [ "$k" = 1 ]; then echo "$1"; else echo "affine $k,0,0,$k,0.5,0.5 $1"; fi
}
f() { local name=$1; echo "${name%.png}$suffix.png"; }  # the output name at the drawing scale

# A rounded rectangle filled with a vertical gradient, a one-pixel edge and a centred caption.
# The caption is nudged up a pixel: CJK glyph boxes sit low in this font.
rounded_button() { # <w> <h> <radius> <top> <bottom> <edge> <caption colour> <caption> <points> <file>
  local w=$1 h=$2 r=$3 top=$4 bottom=$5 edge=$6 ink=$7 caption=$8 points=$9 file=${10}
  local caption_args=()
  [ -n "$caption" ] && caption_args=(-font "$font" -pointsize "$(n "$points")" -fill "$ink" -stroke none
    -gravity center -annotate "+0-$k" "$caption")
  save -size "$(sz "$w" "$h")" "gradient:$top-$bottom" \
    \( -size "$(sz "$w" "$h")" xc:black -fill white -draw "$(d "roundrectangle 0,0,$((w - 1)),$((h - 1)),$r,$r")" \) \
    -alpha off -compose CopyOpacity -composite -compose Over \
    -fill none -stroke "$edge" -strokewidth 1 -draw "$(d "roundrectangle 0.5,0.5,$((w - 1)).5,$((h - 1)).5,$r,$r")" \
    "${caption_args[@]}" "$file"
}

# Stacks state slices (files in a temporary folder) top to bottom into one image.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stack() { # <file> <slice files...>
  local file=$1; shift
  save "$@" -background none -append "$file"
}
slice() { # like save, but into the temporary folder
  local name=${*: -1}
  save "${@:1:$#-1}" "$work/$name"
}

# Everything below draws one set of images at the drawing scale k.
draw_set() {
# --- Backgrounds --------------------------------------------------------------------------
# The pages stretch this to 580x360: a pale sky gradient with a few soft, overlapping discs.
save -size "$(sz 492 375)" gradient:#E9F2FC-#FFFFFF \
  \( -size "$(sz 492 375)" xc:none \
     -fill "rgba(39,134,228,0.07)" -draw "$(d "circle 440,30 440,190")" \
     -fill "rgba(39,134,228,0.05)" -draw "$(d "circle 380,-40 380,120")" \
     -fill "rgba(103,191,48,0.05)" -draw "$(d "circle 30,360 30,480")" \
     -fill "rgba(39,134,228,0.04)" -draw "$(d "circle 110,400 110,510")" \
     -blur "0x$(n 6)" \) -composite \
  -fill none -stroke "rgba(39,134,228,0.10)" -strokewidth 1.5 \
  -draw "$(d "bezier 0,300 120,250 300,340 492,280")" \
  -stroke "rgba(39,134,228,0.06)" -draw "$(d "bezier 0,318 140,270 320,356 492,300")" \
  welcome_background.png

# The uninstall window's upper part, 310x320 and drawn at its size: the same sky, its discs
# and curves placed for a taller, narrower picture.
save -size "$(sz 310 320)" gradient:#E9F2FC-#FFFFFF \
  \( -size "$(sz 310 320)" xc:none \
     -fill "rgba(39,134,228,0.07)" -draw "$(d "circle 270,20 270,150")" \
     -fill "rgba(39,134,228,0.05)" -draw "$(d "circle 210,-50 210,80")" \
     -fill "rgba(103,191,48,0.05)" -draw "$(d "circle 10,300 10,400")" \
     -fill "rgba(39,134,228,0.04)" -draw "$(d "circle 80,340 80,430")" \
     -blur "0x$(n 6)" \) -composite \
  -fill none -stroke "rgba(39,134,228,0.10)" -strokewidth 1.5 \
  -draw "$(d "bezier 0,280 80,245 200,305 310,265")" \
  -stroke "rgba(39,134,228,0.06)" -draw "$(d "bezier 0,296 90,262 210,318 310,282")" \
  bgtop.png

# Tile behind a licence text: near-white with a faint diagonal grain.
save -size "$(sz 50 50)" xc:#FAFBFC -stroke "#E8F0F9" -strokewidth 1 \
  -draw "$(d "line 0,50 50,0")" -draw "$(d "line -25,50 25,0")" -draw "$(d "line 25,50 75,0")" license_bg.png

# A text field: white with a light grey rounded edge.
save -size "$(sz 224 30)" xc:none -fill white -stroke "#D9D9D9" -strokewidth 1 \
  -draw "$(d "roundrectangle 0.5,0.5,223.5,29.5,3,3")" edit.png

# --- Logo ---------------------------------------------------------------------------------
# A blue disc with a lighter rim, a white "T" whose bar curves like a horizon, and a green leaf
# for the browser's lightness; transparent outside the disc.
save -size "$(sz 128 128)" gradient:#4BA8F5-#1C62BE \
  \( -size "$(sz 128 128)" xc:black -fill white -draw "$(d "circle 64,64 64,3")" \) \
  -alpha off -compose CopyOpacity -composite -compose Over \
  -fill none -stroke "rgba(255,255,255,0.35)" -strokewidth 3 -draw "$(d "circle 64,64 64,9")" \
  -stroke none -fill white \
  -draw "$(d "path 'M 30,42 Q 64,30 98,42 L 98,56 Q 64,45 30,56 Z'")" \
  -draw "$(d "roundrectangle 56,48 72,104 3,3")" \
  -fill "$green" -draw "$(d "path 'M 74,100 Q 78,74 102,66 Q 100,92 74,100 Z'")" \
  logo.png

# --- Title-bar buttons --------------------------------------------------------------------
# close.png: 29x26 normal, hot, pushed. A grey cross; hot and pushed on a red field.
cross() { # <field> <ink> <file>
  slice -size "$(sz 29 26)" "xc:$1" -stroke "$2" -strokewidth 1.6 -fill none \
    -draw "$(d "line 10,8 19,17")" -draw "$(d "line 19,8 10,17")" "$3"
}
cross none "#7A7A7A" c0.png
cross "#E5484D" white c1.png
cross "#C7383C" white c2.png
stack close.png "$work/c0.png" "$work/c1.png" "$work/c2.png"

# min.png: 32x78, the same three states with a dash.
dash() { slice -size "$(sz 32 26)" "xc:$1" -stroke "$2" -strokewidth 1.6 -draw "$(d "line 11,13 21,13")" "$3"; }
dash none "#7A7A7A" m0.png
dash "#E6E6E6" "#333333" m1.png
dash "#D4D4D4" "#333333" m2.png
stack min.png "$work/m0.png" "$work/m1.png" "$work/m2.png"

# --- Options toggle arrows ----------------------------------------------------------------
# 15x15 chevrons in the link blue: normal, hot lighter, pushed darker.
chevron() { # <points> <colour> <file>
  slice -size "$(sz 15 15)" xc:none -fill none -stroke "$2" -strokewidth 1.8 -draw "$(d "polyline $1")" "$3"
}
for state in "$blue:0" "$blue_light:1" "$blue_dark:2"; do
  colour=${state%:*}; n=${state#*:}
  chevron "3,5 7.5,9.5 12,5" "$colour" d$n.png
  chevron "3,10 7.5,5.5 12,10" "$colour" u$n.png
done
stack arrow_down.png "$work/d0.png" "$work/d1.png" "$work/d2.png"
stack arrow_up.png "$work/u0.png" "$work/u1.png" "$work/u2.png"

# --- Check box ----------------------------------------------------------------------------
# 13x13 squares: empty, hovered (blue edge), ticked (blue with a white tick).
box() { # <fill> <edge> <file> [tick]
  local tick=()
  [ "${4:-}" = tick ] && tick=(-stroke white -strokewidth 1.6 -fill none -draw "$(d "polyline 3,6.5 5.5,9 10,4")")
  slice -size "$(sz 13 13)" xc:none -fill "$1" -stroke "$2" -strokewidth 1 \
    -draw "$(d "roundrectangle 0.5,0.5,12.5,12.5,2,2")" "${tick[@]}" "$3"
}
box white "#B4B4B4" k0.png
box white "$blue" k1.png
box "$blue" "$blue" k2.png tick
stack checkbox.png "$work/k0.png" "$work/k1.png" "$work/k2.png"

# --- Progress -----------------------------------------------------------------------------
save -size "$(sz 420 3)" xc:#E4E7EB process_bottom.png
save -size "$(sz 3 420)" gradient:#5AB0F7-$blue -rotate -90 process_top.png
# The uninstall slider swaps the two: its track is the blue bar and its bar the grey track.
cp "$out/$(f process_top.png)" "$out/$(f uninst_process_bottom.png)"
cp "$out/$(f process_bottom.png)" "$out/$(f uninst_process_top.png)"

# --- Install button: normal, hot lighter, pushed darker, disabled grey --------------------
rounded_button 180 40 4 "#3A97EE" "$blue" "$blue_dark" white "立即安装" 18 btn_installation_normal.png
rounded_button 180 40 4 "#5FB0F7" "#3E9BEE" "#2F86DA" white "立即安装" 18 btn_installation_hovered.png
rounded_button 180 40 4 "#1F74CC" "#1A64B2" "#14549A" "#E8F1FB" "立即安装" 18 btn_installation_pressed.png
rounded_button 180 40 4 "#C9CDD2" "#BBBFC5" "#B1B5BB" "#FAFAFA" "立即安装" 18 btn_installation_disable.png

# --- Finish button ------------------------------------------------------------------------
rounded_button 160 50 4 "#74CC3B" "$green" "$green_dark" white "立即体验" 18 finish.png

# --- Browse button: normal, hot, pushed ----------------------------------------------------
rounded_button 50 30 3 "#FFFFFF" "#F3F4F6" "#D4D7DB" "#333333" "浏览" 13 modify1.png
rounded_button 50 30 3 "#F3F8FE" "#E4F0FC" "$blue" "$blue" "浏览" 13 modify2.png
rounded_button 50 30 3 "#D9E9FA" "#CFE3F8" "$blue_dark" "$blue_dark" "浏览" 13 modify3.png

# --- Message-box buttons ------------------------------------------------------------------
# ok.png: 68x26 slices normal, pushed, hot (the order its layout cuts them in).
for state in "#3A97EE:$blue:$blue_dark:0" "#1F74CC:#1A64B2:#14549A:1" "#5FB0F7:#3E9BEE:#2F86DA:2"; do
  IFS=: read -r top bottom edge n <<<"$state"
  rounded_button 68 26 3 "$top" "$bottom" "$edge" white "确定" 13 "$work/o$n.png"
done
stack ok.png "$work/o0.png" "$work/o1.png" "$work/o2.png"

# cancel.png: 68x27 slices normal, hot, pushed (the uninstall page's order; the message box
# reads the last two the other way round).
rounded_button 68 27 3 "#FFFFFF" "#F1F2F4" "#CDD0D4" "#444444" "取消" 13 "$work/n0.png"
rounded_button 68 27 3 "#FFFFFF" "#F7F9FC" "#A9C9EE" "$blue" "取消" 13 "$work/n1.png"
rounded_button 68 27 3 "#E6E8EB" "#DCDFE3" "#B9BDC3" "#333333" "取消" 13 "$work/n2.png"
stack cancel.png "$work/n0.png" "$work/n1.png" "$work/n2.png"

# --- Uninstall window buttons ---------------------------------------------------------------
# uninstall.png: 68x27 slices normal, hot, pushed in the install button's blue.
rounded_button 68 27 3 "#3A97EE" "$blue" "$blue_dark" white "卸载" 13 "$work/x0.png"
rounded_button 68 27 3 "#5FB0F7" "#3E9BEE" "#2F86DA" white "卸载" 13 "$work/x1.png"
rounded_button 68 27 3 "#1F74CC" "#1A64B2" "#14549A" "#E8F1FB" "卸载" 13 "$work/x2.png"
stack uninstall.png "$work/x0.png" "$work/x1.png" "$work/x2.png"

# uninst_ok.png: 93x32 slices normal, hot, pushed in the finish button's green.
rounded_button 93 32 4 "#74CC3B" "$green" "$green_dark" white "完成" 14 "$work/f0.png"
rounded_button 93 32 4 "#86D651" "#72C63C" "#5FAE2D" white "完成" 14 "$work/f1.png"
rounded_button 93 32 4 "#5AA72A" "#4E9324" "#437F1F" "#EEF8E8" "完成" 14 "$work/f2.png"
stack uninst_ok.png "$work/f0.png" "$work/f1.png" "$work/f2.png"

# --- Warning icon -------------------------------------------------------------------------
save -size "$(sz 40 40)" xc:none -fill "#F5A623" -draw "$(d "circle 20,20 20,2")" \
  -fill white -draw "$(d "roundrectangle 18,9 22,25 2,2")" -draw "$(d "circle 20,30 20,32.2")" msgWarning.png
}

# --- Dark variant -----------------------------------------------------------------------------
# The partners the skin shows in dark mode, into dark/ beside the light images (the package's
# "dark/" entries; see res/README.md): the same brand blue and green, the light backdrops and
# faces drawn dark. Images without a partner (the logo, the blue and green buttons) show as
# they are. Captions keep 4.5:1 or better against their faces; the page colours they sit on
# are those of dark.xml.
dark_bg=#202124; dark_surface=#292A2D; dark_ink=#E8EAED; dark_link=#7DB9F5
draw_dark_set() {
mkdir -p "$out/dark"
# A night sky that settles into the page colour, with the light sky's discs and curves in blue.
dark_sky() { # <w> <h> <discs and curves: draw arguments> <file>
  local w=$1 h=$2 file=${*: -1}
  save -size "$(sz "$w" "$h")" "gradient:#16243A-$dark_bg" \
    \( -size "$(sz "$w" "$h")" xc:none "${@:3:$#-3}" -blur "0x$(n 6)" \) -composite "$file"
}
dark_sky 492 375 -fill "rgba(75,159,240,0.07)" -draw "$(d "circle 440,30 440,190")" \
  -fill "rgba(75,159,240,0.05)" -draw "$(d "circle 380,-40 380,120")" \
  -fill "rgba(103,191,48,0.06)" -draw "$(d "circle 30,360 30,480")" \
  -fill none -stroke "rgba(75,159,240,0.16)" -strokewidth 1.5 -draw "$(d "bezier 0,300 120,250 300,340 492,280")" \
  dark/welcome_background.png
dark_sky 310 320 -fill "rgba(75,159,240,0.07)" -draw "$(d "circle 270,20 270,150")" \
  -fill "rgba(75,159,240,0.05)" -draw "$(d "circle 210,-50 210,80")" \
  -fill "rgba(103,191,48,0.06)" -draw "$(d "circle 10,300 10,400")" \
  -fill none -stroke "rgba(75,159,240,0.16)" -strokewidth 1.5 -draw "$(d "bezier 0,280 80,245 200,305 310,265")" \
  dark/bgtop.png

# Title-bar close: a light cross on the dark page; hot and pushed on the same red field.
cross none "#B0B4BA" dc0.png
cross "#E5484D" white dc1.png
cross "#C7383C" white dc2.png
stack dark/close.png "$work/dc0.png" "$work/dc1.png" "$work/dc2.png"

# Options toggle arrows: the brand blue lightened to read on the dark page.
for state in "#4B9FF0:0" "$dark_link:1" "$blue:2"; do
  colour=${state%:*}; n=${state#*:}
  chevron "3,5 7.5,9.5 12,5" "$colour" dd$n.png
  chevron "3,10 7.5,5.5 12,10" "$colour" du$n.png
done
stack dark/arrow_down.png "$work/dd0.png" "$work/dd1.png" "$work/dd2.png"
stack dark/arrow_up.png "$work/du0.png" "$work/du1.png" "$work/du2.png"

# Check box: a dark square with a light edge; hovered and ticked in the brand blue.
box "$dark_surface" "#8A8F96" dk0.png
box "$dark_surface" "#4B9FF0" dk1.png
box "$blue" "$blue" dk2.png tick
stack dark/checkbox.png "$work/dk0.png" "$work/dk1.png" "$work/dk2.png"

# Progress track (and the uninstall bar's grey part, which is the same track).
save -size "$(sz 420 3)" xc:#3C4043 dark/process_bottom.png
cp "$out/$(f dark/process_bottom.png)" "$out/$(f dark/uninst_process_top.png)"

# Install button, disabled: a dim face rather than a glaring grey one.
rounded_button 180 40 4 "#44474C" "#3A3D41" "#33363A" "#B4B8BD" "立即安装" 18 dark/btn_installation_disable.png

# Browse button: normal, hot, pushed.
rounded_button 50 30 3 "#3A3B3F" "#2F3034" "#5F6368" "$dark_ink" "浏览" 13 dark/modify1.png
rounded_button 50 30 3 "#2C3A4A" "#263545" "#4B9FF0" "$dark_link" "浏览" 13 dark/modify2.png
rounded_button 50 30 3 "#1E3A5C" "#1A3350" "$blue" "$dark_ink" "浏览" 13 dark/modify3.png

# Uninstall window's cancel: normal, hot, pushed.
rounded_button 68 27 3 "#3A3B3F" "#303134" "#5F6368" "$dark_ink" "取消" 13 "$work/dn0.png"
rounded_button 68 27 3 "#33404F" "#2C3846" "#4B9FF0" "$dark_link" "取消" 13 "$work/dn1.png"
rounded_button 68 27 3 "#27282B" "#232427" "#5F6368" "#BDC1C6" "取消" 13 "$work/dn2.png"
stack dark/cancel.png "$work/dn0.png" "$work/dn1.png" "$work/dn2.png"
}

k=1 suffix= draw_set
k=2 suffix=@2x draw_set
k=1 suffix= draw_dark_set
k=2 suffix=@2x draw_dark_set
