#!/usr/bin/env bash
# Runs every test, also on a fresh clone: installs the packages (scripts/setup.sh), builds the
# native, win64 and win32 trees (and the fuzz tree when fuzz/ exists), and runs each tree's
# CTest suite under one Xvfb. A build that fails counts as one failed test, and its tests are
# not run. The last line is always "N passed, N failed"; the exit code is 0 only when nothing
# failed.
# Each Windows test has a Wine prefix and an Xvfb of its own (cmake/Project.cmake,
# tessaly_wine_environment), so the win64 tests run side by side like the others: TEST_JOBS of
# them at once (default: one more than the cores, as Wine tests spend part of their time waiting
# for a window to come up). Each step prints how long it took.
# BUILD_ROOT picks the folder of the build trees (default: build/ in the repository).
set -uo pipefail
exec </dev/null
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
BUILD_ROOT=$(realpath -m "${BUILD_ROOT:-$root/build}")
export BUILD_ROOT
logs="$BUILD_ROOT/logs"
jobs=${TEST_JOBS:-$(( $(nproc) + 1 ))}
started=$SECONDS

passed=0
failed=0
summary() {
  echo "$passed passed, $failed failed"
}

step=$SECONDS
if ! bash scripts/setup.sh; then
  echo "test.sh: installing the packages failed" >&2
  failed=$((failed + 1))
  summary
  exit 1
fi
mkdir -p "$logs"
echo "== packages checked ($((SECONDS - step)) s)"

targets=(native win64 win32)
[ -f fuzz/CMakeLists.txt ] && targets+=(fuzz)

xvfb_pid=""
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
}
trap stop_xvfb EXIT
trap 'exit 130' INT TERM
if ! read -r DISPLAY xvfb_pid < <(bash scripts/xvfb.sh); then
  echo "test.sh: Xvfb did not start" >&2
  failed=$((failed + 1))
  summary
  exit 1
fi
export DISPLAY
echo "test.sh: Xvfb on $DISPLAY, build trees in $BUILD_ROOT"

# Adds the figures of ctest's "X% tests passed, F tests failed out of T" line to the totals.
count_results() {
  local log=$1 rc=$2 line total bad
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    bad=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
    total=$(sed -E 's/.*failed out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    # ctest can fail without a failed test (e.g. a broken test file): never pass that silently.
    if [ "$rc" -ne 0 ] && [ "$bad" -eq 0 ]; then
      failed=$((failed + 1))
    fi
  elif grep -q 'No tests were found' "$log" && [ "$rc" -eq 0 ]; then
    :
  else
    failed=$((failed + 1))
  fi
}

for t in "${targets[@]}"; do
  echo "== build $t"
  step=$SECONDS
  if ! bash scripts/build.sh "$t" >"$logs/build-$t.log" 2>&1; then
    tail -n 40 "$logs/build-$t.log"
    echo "test.sh: build $t failed (full log: $logs/build-$t.log)"
    failed=$((failed + 1))
    continue
  fi
  echo "== built $t ($((SECONDS - step)) s)"
  dir="$BUILD_ROOT/$t"
  if [ "$t" = win64 ]; then
    # The template prefix that each test's own prefix is copied from is made once here, so no
    # test spends its time limit creating it.
    step=$SECONDS
    WINEPREFIX="$dir/wine.wineprefix" bash scripts/wine-prefix.sh
    echo "== Wine prefix ready ($((SECONDS - step)) s)"
  fi
  echo "== test $t"
  step=$SECONDS
  (cd "$dir" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$logs/ctest-$t.log"
  count_results "$logs/ctest-$t.log" "${PIPESTATUS[0]}"
  echo "== tested $t ($((SECONDS - step)) s)"
done

echo "== all steps took $((SECONDS - started)) s"

summary
[ "$failed" -eq 0 ]
