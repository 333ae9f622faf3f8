#!/usr/bin/env bash
# Configures, builds and runs the sanitizer and fuzz build of the parsers in
# the folder given (kept between runs, so later runs only rebuild what changed).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:?build folder}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build "$build" -j 2
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
# The tests run in a private home, away from the user's settings and documents.
home="$(mktemp -d "${TMPDIR:-/tmp}/stompvault-sanitizers.XXXXXX")"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/runtime" && chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
       XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j 2
