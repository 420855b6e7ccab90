#!/usr/bin/env bash
# Fresh bot runs online against one service peer that breaks a share of the game service's answers at random,
# some of the games killed inside the exchange of their run's report and started again; then one quiet start
# of each game that still owes something. It holds that no start hangs, no save is damaged, and every run the
# peer booked was paid to its player exactly once, as the device's progress and wallet hold it against the
# peer's books.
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

# start N ATTEMPT [KILL]: one start of the bot on game N's data folder. KILL is "write:W", which ends the game
# at once before the W-th write of the saves and the journal in its first payment, as a kill -9 there would,
# or "event:SECONDS", a kill -9 that many seconds after its run's report went out, if it is still running.
# Its status goes to a file of its own, "killed" for a kill that met a running game.
start() {
  local dir=$out/game-$1 name=$2 kill=${3:-}
  mkdir -p "$dir"
  echo "{\"working_directory\":\"$dir/test-$name\",\"character_id\":1,\"partner_id\":0,\"difficulty_id\":100,\
\"start_level_id\":304,\"test_game_save\":false,\"clear_the_way\":true,\"play_the_pair\":true,\"settle_before_quit\":true}" >"$dir/$name.json"
  local status=0
  if [[ $kill == write:* ]]; then
    DUSKMERE_END_AT_PAYMENT_WRITE=${kill#write:} DUSKMERE_VERBOSE=1 timeout -k 5 300 "$game" --headless --seed "$1" \
      --data-dir "$dir/data" --streaming-assets "$out/peer/distro" "testArgsPath:$dir/$name.json" \
      >"$dir/$name.stdout" 2>"$dir/$name.stderr" || status=$?
    # Ended by itself before the write: the kill met the game inside its payment.
    if grep -q "The game ends before payment write" "$dir/$name.stderr"; then status=killed; fi
    echo "$status" >"$dir/$name.status"
    return
  fi
  if [[ $kill == event:* ]]; then
    : >"$dir/$name.stderr"
    DUSKMERE_VERBOSE=1 "$game" --headless --seed "$1" --data-dir "$dir/data" --streaming-assets "$out/peer/distro" \
      "testArgsPath:$dir/$name.json" >"$dir/$name.stdout" 2>"$dir/$name.stderr" &
    local pid=$! waited=0
    while kill -0 "$pid" 2>/dev/null && ! grep -q "The report of run .* goes out" "$dir/$name.stderr" &&
      ((waited < 15000)); do
      sleep 0.02
      waited=$((waited + 1))
    done
    sleep "${kill#event:}"
    # Only a game still running is killed; one that ended first keeps its own status.
    if kill -0 "$pid" 2>/dev/null && grep -q "The report of run .* goes out" "$dir/$name.stderr"; then
      kill -9 "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      status=killed
    else
      wait "$pid" 2>/dev/null || status=$?
    fi
    echo "$status" >"$dir/$name.status"
    return
  fi
  DUSKMERE_VERBOSE=1 timeout -k 5 300 "$game" --headless --seed "$1" --data-dir "$dir/data" --streaming-assets "$out/peer/distro" \
    "testArgsPath:$dir/$name.json" >"$dir/$name.stdout" 2>"$dir/$name.stderr" || status=$?
  echo "$status" >"$dir/$name.status"
}

# Which games may be killed, and where: half of them at one of the writes of their payment, half a random
# moment after their report went out, while its answer may still be on its way; fixed by the seed, so that a
# soak can be repeated. A game that ends before its kill (its report went unanswered, say) is not counted,
# and later candidates are killed until KILLS kills have met running games.
mapfile -t killed < <(python3 -c "
import random, sys
random.seed(33)
games = random.sample(range(1, $runs + 1), min(3 * $kills, $runs))
for number, game in enumerate(games):
    print(game, f'write:{random.randint(1, 3)}' if number % 2 == 0 else f'event:{random.uniform(0, 0.05):.3f}')")
declare -A kill_at
for line in "${killed[@]}"; do kill_at[${line% *}]=${line#* }; done

# One line in "kills" for each kill that is on its way or has met a running game, taken under a lock.
: >"$out/kills"
reserve_kill() {
  flock "$out/kills.lock" bash -c '(($(wc -l <"$1") < $2)) && echo "$3" >>"$1"' _ "$out/kills" "$kills" "$1"
}
play() {
  local n=$1
  if [[ -n ${kill_at[$n]:-} ]] && reserve_kill "$n"; then
    start "$n" first "${kill_at[$n]}"
    if [[ $(cat "$out/game-$n/first.status") == killed ]]; then
      start "$n" again
    else
      flock "$out/kills.lock" sed -i "/^$n\$/d" "$out/kills"
    fi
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

SOAK_HTTP=$http SOAK_TOOLS=$root/tools/game_test python3 - "$out" "$runs" "$kills" "$settled" <<'END'
import glob, json, os, re, sqlite3, sys
out, runs, kills, settled = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
failures = []
statuses = {s: open(s).read().strip() for s in glob.glob(f"{out}/game-*/*.status")}
landed = sum(1 for s, status in statuses.items() if status == "killed")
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
sys.path.insert(0, os.environ["SOAK_TOOLS"])
from save_records import record, field
# The peer's books: each booked run of each player, with its rewards, and each player's star diamonds.
booked = {}
for key, value in state.execute("select key, json from records where kind = 'game_run'"):
    if "#run#" in key:
        user, run = key.split("#run#", 1)
        booked[run] = (user, json.loads(value).get("rewards", []))
premium = {key: json.loads(value).get("premiumDiamonds", 0)
           for key, value in state.execute("select key, json from records where kind = 'game_player'")}
# The devices: each game's progress and wallet as its last start left them.
devices = {}
for data in glob.glob(f"{out}/game-*/data/*/UserSaveData.save"):
    folder = os.path.dirname(data)
    try:
        progress, wallet = record(data), record(f"{folder}/IAP.save")
    except Exception as error:
        failures.append(f"a device's files do not read: {folder}: {error}")
        continue
    devices[os.path.basename(folder)] = (folder, progress, wallet)
# A run is paid once when the device of its player holds the rune it rewards once for each time it was
# booked (no other source gives the account runes here), and holds its mark in the progress and the wallet.
paid, wrong = {}, {}
for user in {user for user, _ in booked.values()}:
    theirs = [(run, rewards) for run, (owner, rewards) in booked.items() if owner == user]
    if user not in devices:
        for run, _ in theirs: wrong[run] = f"no device holds the progress of player {user}"
        continue
    folder, progress, wallet = devices[user]
    # A rewarded rune is named by its passive, which the rune holds as its power-up of the rune table's id.
    runes = [power[0] % 1000000 for rune in field(progress, 8, []) if rune for power in field(rune, 5, [])[:1]]
    marks, wallet_marks = field(progress, 34, []), field(wallet, 10, [])
    rewarded = [item.get("value1") for _, rewards in theirs for item in rewards if item.get("type") == 30]
    for passive in set(rewarded):
        if runes.count(passive) != rewarded.count(passive):
            for run, _ in theirs: wrong.setdefault(run, f"{runes.count(passive)} runes of {rewarded.count(passive)} rewarded in {folder}")
    for run, rewards in theirs:
        times = min(marks.count(run), wallet_marks.count(run))
        paid[run] = times
        if times != 1: wrong.setdefault(run, f"marked {marks.count(run)} and {wallet_marks.count(run)} times in {folder}")
    if field(wallet, 0, 0) != premium.get(user, 0):
        failures.append(f"the device of player {user} holds {field(wallet, 0, 0)} star diamonds, the books {premium.get(user, 0)}")
# With no run booked, "every booked run paid once" holds of nothing: the games never played online.
if not booked: failures.append("no run was booked")
failures += [f"run {run} booked and not paid once: {why}" for run, why in wrong.items()]
starts = len(glob.glob(f"{out}/game-*/*.status"))
won = sum(1 for e in glob.glob(f"{out}/game-*/test-*/event.txt") if "end_type: GameFinished" in open(e).read())
reports = len(json.load(os.popen(f"curl -sS --noproxy '*' http://127.0.0.1:{os.environ['SOAK_HTTP']}/_peer/requests")))
lost = sum(open(l, errors="replace").read().count("Verify GameEnd Error") for l in glob.glob(f"{out}/game-*/*.stderr"))
late = sum(open(l, errors="replace").read().count("reached the account late")
           for l in glob.glob(f"{out}/game-*/*.stderr"))
print(f"soak: {runs} games, {landed} of {kills} kills inside running games, {starts} starts, {won} runs won, "
      f"{len(booked)} runs booked, {sum(paid.values())} paid as the devices hold them "
      f"({sum(1 for r in paid.values() if r == 1)} once; {late} at a later start), {lost} reports unanswered "
      f"on the way, {reports} requests, {settled} quiet starts")
for failure in failures[:20]: print(failure, file=sys.stderr)
print(f"{len(booked) - len(wrong)} passed, {len(wrong) + len(failures) - len(wrong)} failed")
sys.exit(1 if failures else 0)
END
