#!/usr/bin/env bash
# Builds everything, gathers the shipped files and the skin tools in dist/ and runs the demo
# installer host.
# With a DISPLAY the wizard waits for a person to click through it; without one the host walks
# through it by itself under a private Xvfb and leaves a picture of every page in screenshots/:
# at 100 % (page0.png, ...) and on displays scaled to 150 % and 200 % (page0@150.png, ...), each
# scale in a Wine prefix of its own whose LogPixels says that DPI; the uninstall dialog's three pages
# likewise (uninstall0_confirm.png, uninstall1_uninstalling.png, uninstall2_done.png, with @150 and
# @200). page0_focus_install*.png show
# the keyboard's focus cue on the install button; *_high_contrast.png show the pages in high
# contrast, from a program that links the wizard and sets the kit's appearance (Wine cannot
# switch the system's high contrast on, and the shipped DLL has no switch for it); *_dark.png and
# *_dark@200.png show every page in dark mode, the apps' setting written in the prefix as
# Windows writes it.
# BUILD_ROOT overrides the folder that holds the build trees (default: build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${BUILD_ROOT:-$root/build}
export BUILD_ROOT=$build_root

"$root/scripts/setup.sh"
"$root/scripts/build.sh" win64 win32

dist=$root/dist
mkdir -p "$dist"
cp "$build_root/win64/dialoglib/dialoglib.dll" "$dist/"
cp "$root/dialoglib/include/dialoglib.h" "$dist/"
cp "$build_root/win64/tools/demo_host/demo_host.exe" "$dist/"
# The skin tools, for designers on Windows who have no build: each is one self-contained program.
cp "$build_root/win64/tools/skin_check/skin_check.exe" "$build_root/win64/tools/skin_preview/skin_preview.exe" "$dist/"
if [ -f "$build_root/win32/remover/remover.exe" ]; then
  cp "$build_root/win32/remover/remover.exe" "$dist/"
else
  echo "demo: remover.exe was not built; dist/ goes without it" >&2
fi
echo "dist/:"
ls -l "$dist"

export WINEPREFIX=${WINEPREFIX:-$build_root/win64/wine.wineprefix}
if [ -n "${DISPLAY:-}" ]; then
  "$root/scripts/wine-run.sh" --timeout 3600 "$dist/demo_host.exe" "$@"
else
  shots=$root/screenshots
  mkdir -p "$shots"
  rm -f "$shots"/page*.png "$shots"/uninstall*.png
  read -r DISPLAY xvfb_pid < <("$root/scripts/xvfb.sh")
  export DISPLAY
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  "$root/scripts/wine-run.sh" --timeout 180 "$dist/demo_host.exe" --auto "Z:${shots//\//\\}" "$@"
  "$root/scripts/wine-run.sh" --timeout 120 "$dist/demo_host.exe" --uninstall --auto "Z:${shots//\//\\}"
  "$root/scripts/wine-run.sh" --timeout 120 "$build_root/win64/tools/high_contrast_shot/high_contrast_shot.exe" \
    "Z:${shots//\//\\}"
  for scale in 150:144 200:192; do
    WINEPREFIX=$build_root/win64/wine-dpi${scale#*:}.wineprefix TESSALY_DPI=${scale#*:} \
      "$root/scripts/wine-run.sh" --timeout 300 "$dist/demo_host.exe" --auto "Z:${shots//\//\\}" \
      --suffix "@${scale%:*}" "$@"
    WINEPREFIX=$build_root/win64/wine-dpi${scale#*:}.wineprefix TESSALY_DPI=${scale#*:} \
      "$root/scripts/wine-run.sh" --timeout 120 "$dist/demo_host.exe" --uninstall --auto "Z:${shots//\//\\}" \
      --suffix "@${scale%:*}"
  done
  # Every page again in dark mode, at 100 % and 200 %, as on a system set to dark apps: the
  # setting written into prefixes of their own (copied in a second from the build's), so no
  # other run, and no test prefix copied later, starts dark.
  dark_pages() { # <suffix>, in the WINEPREFIX (and TESSALY_DPI) it is called with
    local personalize='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
    "$root/scripts/wine-run.sh" --timeout 60 reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d 0 /f >/dev/null
    "$root/scripts/wine-run.sh" --timeout 300 "$dist/demo_host.exe" --auto "Z:${shots//\//\\}" --suffix "$1"
    "$root/scripts/wine-run.sh" --timeout 120 "$dist/demo_host.exe" --uninstall --auto "Z:${shots//\//\\}" \
      --suffix "$1"
  }
  TESSALY_WINE_TEMPLATE=$build_root/win64/wine.wineprefix WINEPREFIX=$build_root/win64/wine-dark.wineprefix \
    dark_pages _dark
  TESSALY_WINE_TEMPLATE=$build_root/win64/wine.wineprefix WINEPREFIX=$build_root/win64/wine-dark-dpi192.wineprefix \
    TESSALY_DPI=192 dark_pages _dark@200
  echo "screenshots/:"
  ls -l "$shots"
fi
