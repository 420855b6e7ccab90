#!/usr/bin/env bash
# Seeds the fuzzer of saved records with real saves: plays whole bot runs, copies the player's files every
# few seconds, and turns each file into an input of the fuzzer.
# usage: tools/game_test/fuzz_seeds.sh [-r RUNS] [-e SECONDS] [CORPUS]
# CORPUS defaults to build/sanitize/corpus, where `./dev fuzz` starts from. Needs the release game and the
# sanitize preset's record_fuzzer.
set -euo pipefail
root=$(dirname "$(readlink -f "$0")")/../..
runs=2 every=4
while getopts "r:e:" option; do
  case $option in
    r) runs=$OPTARG ;;
    e) every=$OPTARG ;;
    *) sed -n 4p "$0" >&2 && exit 2 ;;
  esac
done
shift $((OPTIND - 1))
corpus=${1:-$root/build/sanitize/corpus}
game=$root/build/release/duskmere
work=$(mktemp -d /tmp/duskmere-fuzz-seeds-XXXXXX)
trap 'rm -rf "$work"' EXIT

for ((run = 1; run <= runs; ++run)); do
  hero=$(((run - 1) % 4 + 1))
  data=$work/run-$run/data
  timeout -k 5 600 "$game" --headless --seed $((run + 10)) --data-dir "$data" \
    "testArgs:{\"working_directory\":\"$work/run-$run/test\",\"character_id\":$hero,\"clear_the_way\":true,\"play_the_pair\":true,\"settle_before_quit\":true}" >/dev/null 2>&1 &
  pid=$!
  for ((moment = 1; ; ++moment)); do
    sleep "$every"
    # A file is replaced by a rename, so each copy is whole; a half-written one still has its .tmp name.
    mkdir -p "$work/moments/$run-$moment"
    [[ -d $data ]] && (cd "$data" && find . -name '*.save' -exec cp --parents {} "$work/moments/$run-$moment" \;)
    kill -0 "$pid" 2>/dev/null || break
  done
  wait "$pid" || echo "run $run (hero $hero) ended with status $?" >&2
  rm -f "/dev/shm/VKMR_tester_status_memory_$pid"
done
"$root/build/sanitize/record_fuzzer" -seed_saves "$work/moments" "$corpus"
