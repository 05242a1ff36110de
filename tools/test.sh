#!/usr/bin/env bash
# Sets up, builds and runs every test: a Release build, then a Debug build
# with AddressSanitizer and UndefinedBehaviorSanitizer, then the concurrency
# tests alone in a Debug build with ThreadSanitizer.
#
# The builds run one after another, each on every core; each set of tests runs
# while the next build compiles in the background at a lower priority, so the
# cores left idle by the tests' slow tail are used. A background build's output
# is shown when its stage comes, and the first failure stops the command.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh

# No display here: GUI code renders into images; a virtual display is only
# brought up for the few tests that need a real window.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_odr_violation=0
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=suppressions=$PWD/tests/support/tsan.supp:second_deadlock_stack=1:halt_on_error=0

jobs=$(nproc)

# Tests whose subject the sanitizers add nothing to (pictures compared pixel
# by pixel, paint timing) carry this CTest label; the Release stage runs them,
# the sanitizer stage leaves them out. Every other test runs in both.
release_only_label=release_only

# A background build: started with its own process group (so that an early
# exit stops all of its compilers) and its output kept for later.
background_pid=""
background_log=""
stop_background() {
    if [ -n "$background_pid" ]; then
        kill -- -"$background_pid" 2>/dev/null || true
        wait "$background_pid" 2>/dev/null || true
    fi
}
trap stop_background EXIT

start_background() {
    background_log=$1
    shift
    mkdir -p "$(dirname "$background_log")"
    setsid -w nice -n 10 "$@" >"$background_log" 2>&1 &
    background_pid=$!
}

finish_background() {
    local status=0
    wait "$background_pid" || status=$?
    background_pid=""
    cat "$background_log"
    if [ "$status" -ne 0 ]; then
        echo "build failed (exit code $status)"
        exit "$status"
    fi
}

# Runs one build's tests. CTest runs a GoogleTest suite as one entry, so it
# cannot list a skipped test by itself: the tests the suites skipped (and why,
# in the log) are listed after the run.
run_tests() {
    local dir=$1
    shift
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" "$@"
    local skipped
    skipped=$(grep -E '^\[  SKIPPED \] [A-Za-z_][A-Za-z0-9_/]*\.[^ ]+$' \
        "$dir/Testing/Temporary/LastTest.log" 2>/dev/null | sort -u | sed 's/^\[  SKIPPED \] /    /' || true)
    if [ -n "$skipped" ]; then
        echo "GoogleTest tests skipped here:"
        echo "$skipped"
    fi
}

echo "== Release build"
tools/build.sh build/release Release
start_background build/sanitize-build.log tools/build.sh build/sanitize Debug sanitize
echo "== Release tests"
run_tests build/release

echo "== Debug build with sanitizers"
finish_background
start_background build/tsan-build.log tools/build.sh build/tsan Debug tsan zentavo_concurrency_tests
echo "== Debug tests with sanitizers (all but the tests labelled $release_only_label)"
run_tests build/sanitize -LE "^${release_only_label}\$"

echo "== Debug build with ThreadSanitizer (concurrency tests)"
finish_background
echo "== Concurrency tests with ThreadSanitizer"
run_tests build/tsan
