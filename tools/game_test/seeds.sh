#!/usr/bin/env bash
# Plays whole runs with the test bot, one seed after another, several at once, and tallies how they ended.
# usage: tools/game_test/seeds.sh [-j JOBS] [-t SECONDS] [-a 'JSON MEMBERS'] [-p PROFILE] FIRST_SEED COUNT [OUT_DIR]
# Each run keeps its folder in OUT_DIR (default /tmp/duskmere-seeds): data/, test/log.txt, outcome.
# With -p each run starts from a copy of that data folder, such as one whose hero has passed a level that
# opens a road.
set -euo pipefail
root=$(dirname "$(readlink -f "$0")")/../..
jobs=3 limit=600 extra="" profile=""
while getopts "j:t:a:p:" option; do
  case $option in
    j) jobs=$OPTARG ;;
    t) limit=$OPTARG ;;
    a) extra=,$OPTARG ;;
    p) profile=$(readlink -f "$OPTARG") ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
(($# >= 2)) || { sed -n 3p "$0" >&2 && exit 2; }
first=$1 count=$2 out=${3:-/tmp/duskmere-seeds}
game=$root/build/release/duskmere
mkdir -p "$out"

play() {
  local seed=$1 dir=$out/seed-$1 status=0 outcome start
  rm -rf "$dir" && mkdir -p "$dir"
  [[ -z $profile ]] || cp -r "$profile" "$dir/data"
  start=$(date +%s)
  timeout -k 5 "$limit" "$game" --headless --seed "$seed" --data-dir "$dir/data" \
    "testArgs:{\"working_directory\":\"$dir/test\",\"clear_the_way\":true,\"play_the_pair\":true,\"settle_before_quit\":true$extra}" >"$dir/stdout" 2>&1 || status=$?
  if ((status == 0)); then
    # With enable_hurt a run may also end in defeat, which ends the test as cleanly.
    outcome=victory
    [[ $(grep -a '@properties.end_type' "$dir/test/event.txt" 2>/dev/null | tail -1) == *GameFailed ]] &&
      outcome=defeat
  elif ((status == 124 || status == 137)); then
    outcome=timeout
  elif ((status > 1)); then
    outcome=crash
  elif grep -q "Player Stuck" "$dir/test/log.txt" 2>/dev/null; then
    outcome=stuck
  else
    outcome=error
  fi
  # Headless, the run's own clock tells how long the bot played, whatever the machine's load.
  echo "$outcome $(($(date +%s) - start))s real," \
    "$(grep -o '"runningTime": *"[^".]*' "$dir/test/result.json" 2>/dev/null | cut -d'"' -f4) played" \
    >"$dir/outcome"
  echo "seed $seed: $(cat "$dir/outcome")"
}
export -f play
export out game limit extra profile

seq "$first" $((first + count - 1)) | xargs -P "$jobs" -I{} bash -c 'play {}'
echo "tally:"
for seed in $(seq "$first" $((first + count - 1))); do cut -d' ' -f1 "$out/seed-$seed/outcome"; done | sort | uniq -c
