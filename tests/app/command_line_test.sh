#!/bin/sh
# A command line that the program cannot follow ends it with status 2 and one line on standard error, before
# it opens a window; help and the version end it with status 0.
# Usage: command_line_test.sh DUSKMERE
set -u
game=$1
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
  elif [ "$status" -eq 2 ] && [ "$lines" -ne 1 ]; then
    echo "FAILED: duskmere $*: $lines lines on standard error, not 1:"
    cat "$folder/err"
    failed=1
  elif [ "$status" -eq 2 ] && ! grep -q '^duskmere: ..' "$folder/err"; then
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
expect 2 $data --headless "testArgs:{not json"
exit $failed
