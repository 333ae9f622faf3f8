#!/usr/bin/env bash
# Runs one test binary in a private home: its own HOME, XDG folders and documents,
# offscreen Qt Quick with the software renderer.
set -u
tmp="$(mktemp -d "${TMPDIR:-/tmp}/stompvault-test.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/Documents" "$tmp/config" "$tmp/data" "$tmp/cache" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
       XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/runtime" \
       QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software SV_TEST_TMP="$tmp"
"$@"
