#!/usr/bin/env bash
# The launcher runs elevated, often with a download folder as its current directory: before it
# does anything else it lets DLLs come only from the system folder. Checked in Wine's relay trace
# of its main thread: SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) comes first, before
# COM is entered and before the folder is listed. (That the function is looked up at run time,
# so the launcher starts where it is missing, is check_pe's --forbid-imports.)
# Usage: WINEPREFIX=... dll_search_first.sh wine-run.sh remover.exe
set -uo pipefail
: "${WINEPREFIX:?WINEPREFIX must be set}"
run=$1
exe=$2
here=$(cd "$(dirname "$0")" && pwd)
"$here/../../scripts/wine-prefix.sh" || exit 1
scratch=$(mktemp -d /tmp/remover-trace-XXXXXX)
name=$(basename "$scratch")
key='HKCU\Software\Wine\Debug'
# Wine reads which functions to trace when a program starts; the value is removed again.
cleanup() {
  WINEDEBUG=-all timeout 60 /usr/lib/wine/wine64 reg delete "$key" /v RelayInclude /f >/dev/null 2>&1
  rm -rf "$scratch"
}
trap cleanup EXIT
cp "$exe" "$scratch/remover.exe"
traced='KERNEL32.SetDefaultDllDirectories;kernelbase.SetDefaultDllDirectories;ole32.CoInitialize;KERNEL32.FindFirstFileW;kernelbase.FindFirstFileW'
WINEDEBUG=-all timeout 60 /usr/lib/wine/wine64 reg add "$key" /v RelayInclude /t REG_SZ /d "$traced" /f >/dev/null 2>&1 || exit 1
WINEDEBUG=+relay "$run" --timeout 60 "$scratch/remover.exe" 2>"$scratch/trace.txt"
rc=$?
[ "$rc" -eq 0 ] || { echo "the launcher exited with $rc"; exit 1; }
# The launcher's main thread is the one that lists its own folder.
thread=$(grep -m1 "FindFirstFileW(.*$name" "$scratch/trace.txt" | cut -d: -f1)
[ -n "$thread" ] || { echo "no trace of the launcher listing its folder"; exit 1; }
calls=$(grep "^$thread:Call " "$scratch/trace.txt" |
        grep -o '\.\(SetDefaultDllDirectories\|CoInitialize\|FindFirstFileW\)([^ ,)]*' | sed 's/^\.//')
echo "$calls"
first=$(sed -n 1p <<<"$calls")
second=$(sed -n 2p <<<"$calls")
third=$(sed -n 3p <<<"$calls")
[ "$first" = "SetDefaultDllDirectories(00000800" ] || { echo "first call: '$first', not SetDefaultDllDirectories(0x800)"; exit 1; }
[ "$second" = "CoInitialize(00000000" ] || { echo "second call: '$second', not CoInitialize"; exit 1; }
[[ "$third" == FindFirstFileW* ]] || { echo "third call: '$third', not the listing"; exit 1; }
echo "the DLL search is narrowed first"
