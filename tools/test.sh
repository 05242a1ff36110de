#!/usr/bin/env bash
# Sets up, builds and runs every test: a Release build, then a Debug build
# with AddressSanitizer and UndefinedBehaviorSanitizer, then the concurrency
# tests alone in a Debug build with ThreadSanitizer.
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

echo "== Release build"
tools/build.sh build/release Release
echo "== Release tests"
ctest --test-dir build/release --output-on-failure -j"$jobs"

echo "== Debug build with sanitizers"
tools/build.sh build/sanitize Debug sanitize
echo "== Debug tests with sanitizers"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

echo "== Debug build with ThreadSanitizer (concurrency tests)"
export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTAVO_TSAN=ON -DZENTAVO_BUILD_BENCH=OFF >/dev/null
cmake --build build/tsan -j"$jobs" --target zentavo_concurrency_tests
echo "== Concurrency tests with ThreadSanitizer"
ctest --test-dir build/tsan --output-on-failure -j"$jobs"
