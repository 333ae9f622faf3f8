#!/usr/bin/env bash
# Configures and builds into ./build (or $STOMPVAULT_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${STOMPVAULT_BUILD_DIR:-$root/build}"
type="${STOMPVAULT_BUILD_TYPE:-Release}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" ${STOMPVAULT_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)"
