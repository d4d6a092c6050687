#!/usr/bin/env bash
# Starts Xvfb on the first free display number and prints "DISPLAY PID".
# Usage: read -r DISPLAY XVFB_PID < <(scripts/xvfb.sh)
# Runs started at the same moment may try the same number: a display counts as ours only when
# its lock file names our server, so the one that lost moves on to the next number.
set -euo pipefail
for n in $(seq 90 190); do
  [ -e "/tmp/.X${n}-lock" ] && continue
  [ -e "/tmp/.X11-unix/X${n}" ] && continue
  Xvfb ":${n}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 50); do
    if [ -e "/tmp/.X11-unix/X${n}" ] && [ "$(tr -d ' \n' < "/tmp/.X${n}-lock" 2>/dev/null)" = "$pid" ]; then
      echo ":${n} ${pid}"
      exit 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
done
echo "xvfb.sh: no free display" >&2
exit 1
