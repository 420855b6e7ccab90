#!/bin/sh
# A game whose display goes away under it (the display server ends, a remote session drops) while it plays a
# level ends as on a quit: its run saved, one line in its log that says why, status 1, and no abort.
# Usage: lost_display_test.sh DUSKMERE [DISPLAY]; without a display number the server picks a free one.
set -u
game=$1
folder=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill $server 2>/dev/null; rm -rf "$folder"' EXIT

# wait_while TENTHS COMMAND...: runs the command every tenth of a second while it succeeds, at most so often.
wait_while() {
  tries=$1
  shift
  while "$@" && [ $tries -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
}

if [ $# -ge 2 ]; then
  display=$2
  Xvfb ":$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
  server=$!
  sleep 1
  kill -0 $server 2>/dev/null || { echo "FAILED: no display server could start on :$display"; exit 1; }
else
  Xvfb -displayfd 3 -screen 0 1280x720x24 3>"$folder/display" >/dev/null 2>&1 &
  server=$!
  wait_while 100 test ! -s "$folder/display"
  display=$(cat "$folder/display")
fi

# The bot plays the first level in a window; once the run has been saved there and the hero has moved (the
# level's time runs from then on, so that the run at the end differs from the one saved as the level began:
# on a loaded machine the level's start can outlast any fixed wait), the display goes.
save="$folder/data/0/Game.save"
DISPLAY=":$display" DUSKMERE_VERBOSE=1 "$game" --data-dir "$folder/data" \
  "testArgs:{\"working_directory\":\"$folder/test\",\"character_id\":1,\"end_level_id\":101}" \
  >"$folder/out" 2>"$folder/err" &
played=$!
wait_while 1200 test ! -f "$save"
[ -f "$save" ] || { echo "FAILED: no run was saved in the level: $(tail -3 "$folder/err")"; exit 1; }
wait_while 1200 eval '! grep -q "the level is in play" "$folder/err"'
grep -q "the level is in play" "$folder/err" || { echo "FAILED: the hero never moved: $(tail -3 "$folder/err")"; exit 1; }
sleep 2
touch "$folder/before-the-loss"
kill $server
wait $server 2>/dev/null
server=

# It ends by itself, or it is stopped as hung.
wait_while 600 kill -0 $played 2>/dev/null
kill -9 $played 2>/dev/null && { echo "FAILED: the game hung once its display had gone"; exit 1; }
wait $played
status=$?

failed=0
[ "$status" -eq 1 ] || { echo "FAILED: status $status, not 1"; failed=1; }
said=$(grep -c 'connection to the display was lost' "$folder/err")
[ "$said" -eq 1 ] || { echo "FAILED: the loss was logged $said times, not once"; failed=1; }
if grep -qiE 'corrupt|abort|AddressSanitizer|runtime error' "$folder/err"; then
  echo "FAILED: it did not end cleanly:"
  cat "$folder/err"
  failed=1
fi
[ -n "$(find "$save" -newer "$folder/before-the-loss")" ] || { echo "FAILED: the run was not saved at the end"; failed=1; }
[ $failed -eq 0 ] || tail -40 "$folder/err"
exit $failed
