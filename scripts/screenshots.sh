#!/usr/bin/env bash
# Renders the main window offscreen into PNG files under <build>/screenshots (or the
# folder given first; further options go to the tool, e.g. --only about --timing 0.1):
# every frame in English and Russian, the effects frame in each view and theme (also with
# the marks of a pending write, and in Russian at 800x600) and the write progress window, with a simulated pedal connected. Uses a private home, so the
# user's settings are left alone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${STOMPVAULT_BUILD_DIR:-$root/build}"
[ -x "$build/bin/stompvault-screenshots" ] || bash "$root/scripts/build.sh"
out="${1:-$build/screenshots}"
[ $# -gt 0 ] && shift
home="$(mktemp -d "${TMPDIR:-/tmp}/stompvault-shots.XXXXXX")"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/runtime" "$home/home/Documents" && chmod 700 "$home/runtime"
HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
  "$build/bin/stompvault-screenshots" "$out" "$@"
