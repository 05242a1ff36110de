#!/usr/bin/env bash
# Configures and builds one configuration:
#   tools/build.sh <build-dir> [Release|Debug] [sanitize] [target ...]
# Without targets, everything is built.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${1:-build/release}
type=${2:-Release}
shift $(( $# < 2 ? $# : 2 ))
sanitize=OFF
if [ "${1:-}" = "sanitize" ]; then
    sanitize=ON
    shift
fi
targets=("$@")

export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
jobs=$(nproc)

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DZENTAVO_SANITIZE="$sanitize" >/dev/null
cmake --build "$dir" -j"$jobs" ${targets[@]:+--target "${targets[@]}"}
