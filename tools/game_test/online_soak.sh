#!/usr/bin/env bash
# Fresh bot runs online against one service peer that breaks a share of the game service's answers at random,
# some of the games killed at a random moment and started again; then one quiet start of each game that still
# owes something. It holds that no start hangs, no save is damaged, and every run the peer booked was paid to
# its player exactly once.
# usage: tools/game_test/online_soak.sh [-n RUNS] [-k KILLS] [-j JOBS] [-r RATE] [-g GAME] [-p PEER] [OUT_DIR]
set -euo pipefail
root=$(dirname "$(readlink -f "$0")")/../..
game=$root/build/release/duskmere peer=$root/build/release/service_peer
runs=200 kills=20 jobs=3 rate=0.1
while getopts "n:k:j:r:g:p:" option; do
  case $option in
    n) runs=$OPTARG ;;
    k) kills=$OPTARG ;;
    j) jobs=$OPTARG ;;
    r) rate=$OPTARG ;;
    g) game=$OPTARG ;;
    p) peer=$OPTARG ;;
    *) sed -n 6p "$0" >&2 && exit 2 ;;
  esac
done
shift $((OPTIND - 1))
out=${1:-/tmp/duskmere-online-soak}
rm -rf "$out" && mkdir -p "$out/peer"
umask 077

peer_pid=
trap '[[ -n $peer_pid ]] && kill "$peer_pid" 2>/dev/null; wait 2>/dev/null' EXIT
"$peer" --state "$out/peer" --distro "$out/peer/distro" >"$out/peer.log" 2>&1 &
peer_pid=$!
for _ in $(seq 300); do
  [[ -f $out/peer/peer.json ]] && break
  sleep 0.1
done
[[ -f $out/peer/peer.json ]] || { echo "the service peer did not start" >&2 && exit 1; }
http=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["httpPort"])' "$out/peer/peer.json")
control() { curl -sS --noproxy '*' --fail -X "$1" "http://127.0.0.1:$http$2" -H 'Content-Type: application/json' ${3:+--data-binary "$3"} >/dev/null; }

# A tenth of the game service's answers, by default, come late past the client's patience, cut, dropped,
# as a 500 or as garbage.
control POST /_peer/faults/random "{\"rate\": $rate, \"seed\": 33, \"prefixes\": [\"/GameSave/\", \"/KVSave/\"],
  \"kinds\": [{\"delayMs\": 11000}, {\"cutAfterBytes\": 5}, {\"drop\": true}, {\"status\": 500,
  \"body\": \"{\\\"error\\\": 100}\"}, {\"status\": 200, \"body\": \"{\\\"rew\"}]}"

# start N ATTEMPT [KILL_AFTER_SECONDS]: one start of the bot on game N's data folder; a kill -9 after the
# given time. Its status goes to a file of its own.
start() {
  local dir=$out/game-$1 name=$2 after=${3:-}
  mkdir -p "$dir"
  echo "{\"working_directory\":\"$dir/test-$name\",\"character_id\":1,\"partner_id\":0,\"difficulty_id\":100,\
\"start_level_id\":304,\"test_game_save\":false}" >"$dir/$name.json"
  local status=0
  if [[ -n $after ]]; then
    DUSKMERE_VERBOSE=1 "$game" --headless --seed "$1" --data-dir "$dir/data" --streaming-assets "$out/peer/distro" \
      "testArgsPath:$dir/$name.json" >"$dir/$name.stdout" 2>"$dir/$name.stderr" &
    local pid=$!
    sleep "$after"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || status=$?
    echo killed >"$dir/$name.status"
    return
  fi
  DUSKMERE_VERBOSE=1 timeout -k 5 300 "$game" --headless --seed "$1" --data-dir "$dir/data" --streaming-assets "$out/peer/distro" \
    "testArgsPath:$dir/$name.json" >"$dir/$name.stdout" 2>"$dir/$name.stderr" || status=$?
  echo "$status" >"$dir/$name.status"
}

# Which games are killed, and when: fixed by the seed, so that a soak can be repeated.
mapfile -t killed < <(python3 -c "
import random, sys
random.seed(33)
games = random.sample(range(1, $runs + 1), min($kills, $runs))
for game in games: print(game, round(random.uniform(1, 8), 1))")
declare -A kill_at
for line in "${killed[@]}"; do kill_at[${line% *}]=${line#* }; done

play() {
  local n=$1
  if [[ -n ${kill_at[$n]:-} ]]; then
    start "$n" first "${kill_at[$n]}"
    start "$n" again
  else
    start "$n" first
  fi
}
players=()
for n in $(seq "$runs"); do
  play "$n" &
  players+=($!)
  # At most JOBS at once; the peer is a child too, so each wait names a game.
  while (($(jobs -rp | grep -cvx "$peer_pid") >= jobs)); do sleep 0.2; done
done
for pid in "${players[@]}"; do wait "$pid" 2>/dev/null || true; done

# The quiet start of each game whose journal still owes something.
control POST /_peer/faults/random '{"rate": 0}'
settled=0
for dir in "$out"/game-*; do
  if python3 -c 'import json, sys; sys.exit(0 if json.load(open(sys.argv[1]))["exchanges"] else 1)' \
    "$dir/data/exchanges.json" 2>/dev/null; then
    start "${dir##*-}" settle
    settled=$((settled + 1))
  fi
done

SOAK_HTTP=$http python3 - "$out" "$runs" "$kills" "$settled" <<'END'
import glob, json, os, re, sqlite3, sys
out, runs, kills, settled = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
failures = []
statuses = {s: open(s).read().strip() for s in glob.glob(f"{out}/game-*/*.status")}
failures += [f"a start hung: {s}" for s, status in statuses.items() if status in ("124", "137")]
# The bot ends 0, or 1 when it met an error, which broken answers may cause; any other end is a fault of its
# own: a crash, a start that failed, another game on the folder, a save still unwritten at the end.
failures += [f"a start ended {status}: {s}" for s, status in statuses.items()
             if status not in ("0", "1", "killed", "124", "137")]
# A journal that does not read has dropped what it owed, which no later start can finish.
damage = re.compile(r"is not valid|is damaged|could not be backed up|Unable to read file|exchanges does not read")
for log in glob.glob(f"{out}/game-*/*.stderr"):
    found = damage.search(open(log, errors="replace").read())
    if found: failures.append(f"a save was damaged in {log}: {found.group(0)}")
backups = glob.glob(f"{out}/game-*/data/**/*_backup_*", recursive=True)
failures += [f"a file was backed up: {b}" for b in backups]
owed = [j for j in glob.glob(f"{out}/game-*/data/exchanges.json") if json.load(open(j))["exchanges"]]
failures += [f"still owed after the quiet start: {j}" for j in owed]
state = sqlite3.connect(f"{out}/peer/peer.sqlite")
booked = [key.split("#run#", 1)[1] for (key,) in state.execute("select key from records where kind = 'game_run'")
          if "#run#" in key]
paid = {}
for log in glob.glob(f"{out}/game-*/*.stderr"):
    for run in re.findall(r"Exchange (\S+) paid", open(log, errors="replace").read()):
        paid[run] = paid.get(run, 0) + 1
wrong = {run: paid.get(run, 0) for run in booked if paid.get(run, 0) != 1}
# With no run booked, "every booked run paid once" holds of nothing: the games never played online.
if not booked: failures.append("no run was booked")
failures += [f"run {run} booked and paid {times} times" for run, times in wrong.items()]
starts = len(glob.glob(f"{out}/game-*/*.status"))
won = sum(1 for e in glob.glob(f"{out}/game-*/test-*/event.txt") if "end_type: GameFinished" in open(e).read())
reports = len(json.load(os.popen(f"curl -sS --noproxy '*' http://127.0.0.1:{os.environ['SOAK_HTTP']}/_peer/requests")))
lost = sum(open(l, errors="replace").read().count("Verify GameEnd Error") for l in glob.glob(f"{out}/game-*/*.stderr"))
late = sum(open(l, errors="replace").read().count("reached the account late")
           for l in glob.glob(f"{out}/game-*/*.stderr"))
print(f"soak: {runs} games, {kills} killed, {starts} starts, {won} runs won, {len(booked)} runs booked, "
      f"{sum(paid.values())} payments ({late} at a later start), {lost} reports unanswered on the way, "
      f"{reports} requests, {settled} quiet starts")
for failure in failures[:20]: print(failure, file=sys.stderr)
print(f"{len(booked) - len(wrong)} passed, {len(wrong) + len(failures) - len(wrong)} failed")
sys.exit(1 if failures else 0)
END
