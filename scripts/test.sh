#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup-deps.sh"
export STOMPVAULT_BUILD_TYPE="${STOMPVAULT_BUILD_TYPE:-Debug}"
export STOMPVAULT_BUILD_DIR="${STOMPVAULT_BUILD_DIR:-$root/build-tests}"
bash "$root/scripts/build.sh"
cd "$STOMPVAULT_BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" "$@"
