#!/bin/sh
# A command line that the program cannot follow ends it with status 2 and one line on standard error, before
# it opens a window; help and the version end it with status 0. A second game on a data folder that one uses
# ends with status 3 and one line, and leaves the first alone.
# Usage: command_line_test.sh DUSKMERE
set -u
game=$(readlink -f "$1")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failed=0

# expect STATUS ARGUMENTS...
expect() {
  status=$1
  shift
  "$game" "$@" >"$folder/out" 2>"$folder/err"
  got=$?
  lines=$(wc -l <"$folder/err")
  if [ "$got" -ne "$status" ]; then
    echo "FAILED: duskmere $*: status $got, not $status"
    failed=1
  elif [ "$status" -ge 2 ] && [ "$lines" -ne 1 ]; then
    echo "FAILED: duskmere $*: $lines lines on standard error, not 1:"
    cat "$folder/err"
    failed=1
  elif [ "$status" -ge 2 ] && ! grep -q '^duskmere: ..' "$folder/err"; then
    echo "FAILED: duskmere $*: the line does not say what was wrong:"
    cat "$folder/err"
    failed=1
  fi
}

data="--data-dir $folder/data"
expect 0 --help
expect 0 --version
grep -q '^Duskmere [0-9]' "$folder/out" || { echo "FAILED: --version printed: $(cat "$folder/out")"; failed=1; }
expect 2 --bogus
expect 2 --seed
expect 2 --seed x --headless
expect 2 --seed 5
expect 2 $data --headless --content "$folder/nowhere"
expect 2 $data --headless "{not json"
expect 2 --data-dir
# An empty folder would be the current one.
cd "$folder"; expect 2 --data-dir "" --headless; cd - >/dev/null
expect 2 $data --headless "testArgs:{not json"

# The first game waits on its title, headless, for as long as nobody quits it. The second starts once the
# first holds the folder's lock, which the system's list of locks tells without taking it: on a busy machine
# the first may not even have made the folder yet, and a try at the lock could take it from under the game.
"$game" $data --headless >"$folder/first.out" 2>&1 &
first=$!
tries=0
while ! grep -q "FLOCK  *ADVISORY  *WRITE  *$first " /proc/locks && kill -0 $first 2>/dev/null &&
  [ $tries -lt 300 ]; do
  sleep 0.1
  tries=$((tries + 1))
done
# A second game with the folder to itself would wait on its title for ever.
kill -0 $first 2>/dev/null || { echo "FAILED: the first game ended: $(tail -3 "$folder/first.out")"; exit 1; }
lock_mode=$(stat -c %a "$folder/data/game.lock")
[ "$lock_mode" = 600 ] || { echo "FAILED: game.lock is $lock_mode, not 600"; failed=1; }
expect 3 $data --headless
grep -q 'another game is using the data folder' "$folder/err" || { echo "FAILED: the second start said: $(cat "$folder/err")"; failed=1; }
sleep 1
kill -0 $first 2>/dev/null || { echo "FAILED: the first game ended: $(tail -3 "$folder/first.out")"; failed=1; }
kill $first 2>/dev/null
wait $first 2>/dev/null
exit $failed
