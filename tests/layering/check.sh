#!/bin/bash
# The backend's folders are layered: a folder may include headers from the folders
# below it, never from those above. Builds a probe each way and checks that only the
# upward include is refused, for the reason that it cannot be seen.
set -u
build="$1"
if ! cmake --build "$build" --target layering_probe_right_way >/tmp/layering.$$.log 2>&1; then
  cat /tmp/layering.$$.log; rm -f /tmp/layering.$$.log
  echo "FAIL: a downward include was refused"; exit 1
fi
cmake --build "$build" --target layering_probe_wrong_way >/tmp/layering.$$.log 2>&1
status=$?
output="$(cat /tmp/layering.$$.log)"; rm -f /tmp/layering.$$.log
if [ $status -eq 0 ]; then
  echo "FAIL: the library folder could include a header of the MIDI folder"; exit 1
fi
if ! grep -q 'midi/Midi.h: No such file' <<<"$output"; then
  echo "$output"; echo "FAIL: the upward include failed for another reason"; exit 1
fi
echo "PASS: downward include built, upward include refused"
