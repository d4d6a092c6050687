#!/usr/bin/env bash
# Creates the Wine prefix named by WINEPREFIX once (later calls return at once) and maps the
# skin's Chinese face names to WenQuanYi Micro Hei, so text renders in screenshots.
# With TESSALY_WINE_TEMPLATE naming another prefix, that one is made first (the same way) and the
# new prefix is copied from it: a copy takes a second where wineboot takes a minute, so every test
# can have a prefix of its own. The system files under drive_c/windows are hard links: only
# wineboot's update writes them, and the copied .update-timestamp tells Wine none is due.
# Everything else (registry files, users' folders, drive links) is copied.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must be set}"
export WINEPREFIX WINEDEBUG=-all
[ -f "$WINEPREFIX/.tessaly-ready" ] && exit 0
here=$(cd "$(dirname "$0")" && pwd)
template=${TESSALY_WINE_TEMPLATE:-}
if [ -n "$template" ] && [ "$(realpath -m "$template")" != "$(realpath -m "$WINEPREFIX")" ]; then
  WINEPREFIX=$template TESSALY_WINE_TEMPLATE="" "$here/wine-prefix.sh"
fi
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$WINEPREFIX/.tessaly-ready" ] && exit 0
if [ -n "$template" ] && [ -f "$template/.tessaly-ready" ] &&
   [ "$(realpath -m "$template")" != "$(realpath -m "$WINEPREFIX")" ]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  mkdir "$WINEPREFIX/drive_c"
  cp -al "$template/drive_c/windows" "$WINEPREFIX/drive_c/windows"
  for entry in "$template"/drive_c/* "$template"/* "$template"/.update-timestamp; do
    case ${entry#"$template"/} in drive_c|drive_c/windows|wineserver) continue ;; esac
    cp -a "$entry" "$WINEPREFIX/${entry#"$template"/}"
  done
  touch "$WINEPREFIX/.tessaly-ready"
  exit 0
fi
# No Mono or Gecko: nothing here needs them, and their installers would ask.
WINEDLLOVERRIDES="mscoree,mshtml=" timeout 300 /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
reg=$(mktemp --suffix=.reg)
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
  for face in "微软雅黑" "宋体" "Microsoft YaHei" "SimSun" "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma"; do
    printf '"%s"="WenQuanYi Micro Hei"\r\n' "$face"
  done
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg"
timeout 120 /usr/lib/wine/wine64 regedit /S "$reg" >/dev/null 2>&1 || true
rm -f "$reg"
timeout 60 wineserver -w || true
touch "$WINEPREFIX/.tessaly-ready"
