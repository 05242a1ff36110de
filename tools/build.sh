#!/usr/bin/env bash
# Configures and builds one configuration:
#   tools/build.sh <build-dir> [Release|Debug] [sanitize|tsan] [target ...]
# Without targets, everything is built. "sanitize" builds with AddressSanitizer
# and UndefinedBehaviorSanitizer, "tsan" with ThreadSanitizer (only the
# concurrency tests exist there); neither builds the benchmarks, which are
# measured and compiled in Release.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${1:-build/release}
type=${2:-Release}
shift $(( $# < 2 ? $# : 2 ))
options=(-DZENTAVO_SANITIZE=OFF -DZENTAVO_TSAN=OFF -DZENTAVO_BUILD_BENCH=ON)
case "${1:-}" in
    sanitize) options=(-DZENTAVO_SANITIZE=ON -DZENTAVO_TSAN=OFF -DZENTAVO_BUILD_BENCH=OFF); shift ;;
    tsan)     options=(-DZENTAVO_SANITIZE=OFF -DZENTAVO_TSAN=ON -DZENTAVO_BUILD_BENCH=OFF); shift ;;
esac
targets=("$@")

export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
jobs=$(nproc)

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${options[@]}" >/dev/null
cmake --build "$dir" -j"$jobs" ${targets[@]:+--target "${targets[@]}"}
