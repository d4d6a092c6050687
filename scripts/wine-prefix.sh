#!/usr/bin/env bash
# Creates the Wine prefix named by WINEPREFIX once (later calls return at once) and maps the
# skin's Chinese face names to WenQuanYi Micro Hei, so text renders in screenshots.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must be set}"
export WINEPREFIX WINEDEBUG=-all
[ -f "$WINEPREFIX/.tessaly-ready" ] && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$WINEPREFIX/.tessaly-ready" ] && exit 0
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
