#!/bin/sh
# Runs a program on a display server of its own, which numbers itself with a number that no other server on
# the machine holds, so that any number of these start at once: two test runs side by side, or two checkouts.
# Usage: on_a_display.sh PROGRAM [ARGUMENTS...]; ends with the program's status, or 1 without a display.
set -u
folder=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill $server 2>/dev/null; rm -rf "$folder"' EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x720x24 3>"$folder/display" >"$folder/server" 2>&1 &
server=$!
# The server writes its number once it takes connections; a loaded machine may take seconds to start it.
tries=300
while [ ! -s "$folder/display" ] && [ $tries -gt 0 ]; do
  kill -0 $server 2>/dev/null || break
  sleep 0.1
  tries=$((tries - 1))
done
if [ ! -s "$folder/display" ]; then
  echo "FAILED: no display server started"
  cat "$folder/server"
  exit 1
fi

DISPLAY=":$(cat "$folder/display")" "$@"
status=$?
exit $status
