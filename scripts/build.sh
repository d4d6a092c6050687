#!/usr/bin/env bash
# Configures and builds one or more targets into build/<target>.
# Usage: scripts/build.sh [native|win64|win32|fuzz]...   (default: native win64 win32)
# BUILD_ROOT overrides the folder that holds the build trees (default: build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${BUILD_ROOT:-$root/build}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(native win64 win32)
jobs=$(nproc)
# ccache, when the machine has it, serves unchanged files across build trees and clones.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$root
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
for t in "${targets[@]}"; do
  args=(-S "$root" -B "$build_root/$t" -DCMAKE_BUILD_TYPE=Release)
  case "$t" in
    native) ;;
    win64|win32) args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$t.cmake") ;;
    fuzz) args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTESSALY_FUZZ=ON) ;;
    *) echo "build.sh: unknown target $t" >&2; exit 2 ;;
  esac
  cmake "${args[@]}" "${launcher[@]}" >/dev/null
  # The fuzz tree runs only its fuzzers: the rest of the project is not built again with the
  # sanitizers there.
  build_args=()
  [ "$t" = fuzz ] && build_args=(--target fuzz_targets)
  cmake --build "$build_root/$t" -j "$jobs" "${build_args[@]}"
done
