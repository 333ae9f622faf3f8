#!/usr/bin/env bash
# Sets up, builds and starts the program. By default a simulated pedal is started
# beside it (a private JACK server and stompvault-pedal-sim), so the program can be
# tried without hardware; closing the program stops what this script started.
#
#   bash scripts/run.sh                       # simulated G1 Four in normal mode
#   bash scripts/run.sh --pedal "G3n" --mode update
#   bash scripts/run.sh --pedal none          # a real pedal: nothing simulated is started
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pedal="G1 Four"
mode="normal"
while [ $# -gt 0 ]; do
  case "$1" in
    --pedal) pedal="$2"; shift 2 ;;
    --mode) mode="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

bash "$root/scripts/setup-deps.sh"
bash "$root/scripts/build.sh"
build="${STOMPVAULT_BUILD_DIR:-$root/build}"

pids=()
cleanup() {
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; wait "${pids[$i]}" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

if [ "$pedal" != "none" ] && [ ! -x "$build/bin/stompvault-pedal-sim" ]; then
  echo "no simulated pedal in this build; starting the program alone" >&2
  pedal=none
fi
if [ "$pedal" != "none" ]; then
  server="stompvault-$$"
  export JACK_DEFAULT_SERVER="$server" JACK_NO_AUDIO_RESERVATION=1
  jackd --no-realtime -n "$server" -d dummy -r 48000 -p 1024 >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do jack_lsp -s "$server" >/dev/null 2>&1 && break; sleep 0.1; done
  state="${XDG_STATE_HOME:-$HOME/.local/state}/stompvault/pedal-sim/${pedal// /_}"
  mkdir -p "$state"
  log="$(mktemp)"
  "$build/bin/stompvault-pedal-sim" --model "$pedal" --mode "$mode" --state-dir "$state" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do grep -q '^ready:' "$log" && break; sleep 0.1; done
  cat "$log"; rm -f "$log"
fi

"$build/bin/stompvault"
