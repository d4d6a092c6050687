#!/usr/bin/env bash
# Runs every test, also on a fresh clone: installs the packages (scripts/setup.sh), builds the
# native, win64 and win32 trees (and the fuzz tree when fuzz/ exists), and runs each tree's
# CTest suite. The win64 tree goes first and the others are built beside its tests (see below);
# their output follows the win64 tree's. A build that fails counts as one failed test, and its tests are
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

# Builds one tree and runs its tests, printing each step and its time; writes the tree's
# "passed failed" figures to $logs/result-<tree>. BUILD_NICENESS lowers the build's priority.
run_tree() {
  local t=$1 step dir
  passed=0
  failed=0
  echo "== build $t"
  step=$SECONDS
  if ! nice -n "${BUILD_NICENESS:-0}" bash scripts/build.sh "$t" >"$logs/build-$t.log" 2>&1; then
    tail -n 40 "$logs/build-$t.log"
    echo "test.sh: build $t failed (full log: $logs/build-$t.log)"
    echo "0 1" >"$logs/result-$t"
    return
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
  echo "$passed $failed" >"$logs/result-$t"
}

# The Windows tests take longest and spend much of their time waiting for windows and timers,
# so the other trees are built beside them, at the lowest priority: their compilers take only
# the time the Wine tests leave idle. Their tests run at normal priority, after their build.
rm -f "$logs"/result-*
others=()
for t in "${targets[@]}"; do
  [ "$t" = win64 ] || others+=("$t")
done
(
  export BUILD_NICENESS=19
  for t in "${others[@]}"; do
    run_tree "$t"
  done
) >"$logs/other-trees.out" 2>&1 &
others_pid=$!
run_tree win64
wait "$others_pid"
cat "$logs/other-trees.out"

passed=0
failed=0
for t in "${targets[@]}"; do
  if read -r p f <"$logs/result-$t" 2>/dev/null; then
    passed=$((passed + p))
    failed=$((failed + f))
  else
    echo "test.sh: the $t tree left no result" >&2
    failed=$((failed + 1))
  fi
done

echo "== all steps took $((SECONDS - started)) s"

summary
[ "$failed" -eq 0 ]
