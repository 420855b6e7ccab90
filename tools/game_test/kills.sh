#!/usr/bin/env bash
# Kills the headless game at random moments of a bot run and starts it again on the same saves, each time.
# usage: tools/game_test/kills.sh [-n KILLS] [-t SECONDS] [-s SEED] [-a 'JSON MEMBERS'] [-g GAME] [OUT_DIR]
# A start resumes the saved run when there is one, else begins a new one, and is killed (SIGKILL) after a
# random time of up to SECONDS (default 20). Every start must load each file without finding damage (the game
# logs a file it cannot read, and backs it up before replacing it) and must neither crash nor log an error; the
# last start must put the hero into a level within a minute. A run that the bot gives up on as stuck is
# counted apart, and the next start begins a new one. The test arguments default to the second hero. Each start
# keeps its folder in OUT_DIR (default /tmp/duskmere-kills).
set -euo pipefail
root=$(dirname "$(readlink -f "$0")")/../..
kills=100 longest=20 seed=7 game=$root/build/release/duskmere extra='"character_id":2'
while getopts "n:t:s:a:g:" option; do
  case $option in
    n) kills=$OPTARG ;;
    t) longest=$OPTARG ;;
    s) seed=$OPTARG ;;
    a) extra=$OPTARG ;;
    g) game=$OPTARG ;;
    *) sed -n 2p "$0" >&2 && exit 2 ;;
  esac
done
shift $((OPTIND - 1))
out=${1:-/tmp/duskmere-kills}
data=$out/data
rm -rf "$out" && mkdir -p "$out"
RANDOM=$seed

starts=0 failures=0 resumed=0 fresh=0 entered=0 stuck=0 was_stuck=0
pid=
trap '[[ -n $pid ]] && kill -9 "$pid" 2>/dev/null; exit 130' INT TERM
trap '[[ -n $pid ]] && kill -9 "$pid" 2>/dev/null' EXIT

fail() {
  echo "start $starts: $*" >&2
  failures=$((failures + 1))
}

# launch LOAD: starts the game in the background, in a folder of its own; sets pid and dir.
launch() {
  starts=$((starts + 1))
  dir=$out/start-$starts
  mkdir -p "$dir"
  "$game" --headless --seed $((seed + starts)) --data-dir "$data" \
    "testArgs:{\"working_directory\":\"$dir/test\",\"enable_game_load\":$1,\"clear_the_way\":true,\"play_the_pair\":true,\"settle_before_quit\":true,$extra}" >"$dir/stdout" 2>"$dir/stderr" &
  pid=$!
}

# The lines by which the game tells of a file it could not read, whatever it does about it next.
damage_pattern="is not valid|is damaged|could not be backed up|Unable to read file"

# finish: waits for the start to end, and checks what it left behind.
finish() {
  { wait "$pid"; } 2>/dev/null && status=0 || status=$?
  rm -f "/dev/shm/VKMR_tester_status_memory_$pid"
  if grep -Eq "$damage_pattern" "$dir/stderr"; then fail "found damage: $(grep -Em1 "$damage_pattern" "$dir/stderr")"; fi
  was_stuck=0
  if grep -q "^error: Player Stuck" "$dir/stderr"; then stuck=$((stuck + 1)) was_stuck=1; fi
  local errors
  errors=$(grep "^error:" "$dir/stderr" | grep -v "未找到可以读取的存档\|Player Stuck" || true)
  if [[ -n $errors ]]; then fail "logged an error: $(head -1 <<<"$errors")"; fi
  if ((status != 0 && status != 137 && !was_stuck)) && ! no_saved_run; then fail "ended with status $status"; fi
  if find "$data" -name '*_backup_*' | grep -q .; then fail "a file was backed up: $(find "$data" -name '*_backup_*')"; fi
  if reached; then entered=$((entered + 1)); fi
  return 0
}

# Whether the start put the hero into a level.
reached() { grep -q "Register special object 'Player-1" "$dir/test/log.txt" 2>/dev/null; }

# Whether the start asked to resume found no run to resume, and ended at once as the bot does then.
no_saved_run() { grep -q "未找到可以读取的存档" "$dir/test/log.txt" 2>/dev/null; }

for ((round = 1; round <= kills; ++round)); do
  delay=$((RANDOM % (longest * 1000)))
  if ((was_stuck)); then
    launch false
    fresh=$((fresh + 1))
  else
    launch true
    resumed=$((resumed + 1))
  fi
  for ((waited = 0; waited < delay; waited += 50)); do
    if no_saved_run; then
      # Without a run to resume the bot ends at once, and a new run begins; the moment counts from there.
      finish
      launch false
      resumed=$((resumed - 1)) fresh=$((fresh + 1)) waited=0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null || true
  finish
  echo "kill $round after ${delay}ms (start $starts, status $status)"
done

# The last start must reach a level on what the kills left.
launch "$( ((was_stuck)) && echo false || echo true)"
for ((tick = 0; tick < 600; ++tick)); do
  reached && break
  if no_saved_run; then
    finish
    launch false
  fi
  sleep 0.1
done
reached || fail "reached no level"
kill -9 "$pid" 2>/dev/null || true
finish
pid=

echo "$kills kills, $starts starts ($resumed resumed a run, $fresh began one, $entered reached a level," \
  "$stuck stuck): $failures failures"
((failures == 0))
