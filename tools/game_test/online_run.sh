#!/usr/bin/env bash
# A whole run played online by the test bot, against a service peer of its own, and the same account taken
# up on a second device.
# usage: tools/game_test/online_run.sh [-g GAME] [-p PEER] [OUT_DIR]
#
# The first device signs in as a guest through the account panel and wins a run at the last keeper. The peer
# must then hold its run-end report, and the game must have granted the report's awards and mirrored its three
# save files after them. The guest binds an e-mail address on the account page and sets its password by a
# reset, as a player does before changing phones; the second device, on a data folder of its own, signs in by
# that password, downloads the mirrored files and finds the first device's progress. Neither start may log an
# error, and none of the credentials that the peer issued may show in any log or in any file but the
# protected store.
set -euo pipefail
root=$(dirname "$(readlink -f "$0")")/../..
game=$root/build/release/duskmere peer=$root/build/release/service_peer
while getopts "g:p:" option; do
  case $option in
    g) game=$OPTARG ;;
    p) peer=$OPTARG ;;
    *) sed -n 4p "$0" >&2 && exit 2 ;;
  esac
done
shift $((OPTIND - 1))
out=${1:-/tmp/duskmere-online-run}
rm -rf "$out" && mkdir -p "$out/peer"

peer_pid=
trap '[[ -n $peer_pid ]] && kill "$peer_pid" 2>/dev/null; wait 2>/dev/null' EXIT
"$peer" --state "$out/peer" --distro "$out/peer/distro" >"$out/peer.log" 2>&1 &
peer_pid=$!
for _ in $(seq 300); do
  [[ -f $out/peer/peer.json ]] && break
  kill -0 "$peer_pid" 2>/dev/null || { echo "the service peer did not start" >&2 && exit 1; }
  sleep 0.1
done
[[ -f $out/peer/peer.json ]] || { echo "the service peer did not start" >&2 && exit 1; }
port=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["port"])' "$out/peer/peer.json")
ca=$out/peer/ca/root.pem
# The peer's certificate names the maker's hosts.
host=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["makerHosts"][0])' "$out/peer/peer.json")
base=https://$host:$port

failures=0
fail() {
  echo "$*" >&2
  failures=$((failures + 1))
}

# call METHOD PATH [BODY [HEADER]]: one request to the peer; the reply on standard output.
call() {
  local header=()
  [[ -n ${4:-} ]] && header=(-H "$4")
  curl -sS --noproxy '*' --fail-with-body --cacert "$ca" --resolve "$host:$port:127.0.0.1" -X "$1" "$base$2" -H 'Content-Type: application/json' \
    "${header[@]}" ${3:+--data-binary "$3"}
}

# The peer's log of requests, as JSON lines of method, path and body.
requests() {
  call GET /_peer/requests | python3 -c '
import json, sys
for request in json.load(sys.stdin):
    print(json.dumps({"method": request["method"], "path": request["path"], "body": request.get("body", "")}))'
}

# The session that the game sent last; it never leaves this script's variables.
last_session() {
  call GET /_peer/requests | python3 -c '
import json, sys
for request in reversed(json.load(sys.stdin)):
    value = request["headers"].get("Authorization", "")
    if value.startswith("Bearer "):
        print(value[7:])
        break'
}

# play NAME ARGUMENTS_FILE: one start of the bot on the data folder NAME/data; its status in $status.
play() {
  local dir=$out/$1
  mkdir -p "$dir"
  status=0
  DUSKMERE_VERBOSE=1 timeout -k 5 240 "$game" --headless --seed 7 --data-dir "$dir/data" --streaming-assets "$out/peer/distro" \
    "testArgsPath:$2" >"$dir/stdout" 2>"$dir/stderr" || status=$?
  ((status == 0)) || fail "$1 ended with status $status: $(tail -3 "$dir/stderr")"
  if grep -Eq "^error:|runtime error:|Sanitizer" "$dir/stderr"; then
    fail "$1 logged an error: $(grep -Em1 "^error:|runtime error:|Sanitizer" "$dir/stderr")"
  fi
  grep -q '"errorCount": 0' "$dir/test/result.json" 2>/dev/null || fail "$1 counted errors in its test log"
}

# args_file NAME [MEMBERS]: the test arguments of a start, in a file that only this user reads, since the
# command line is logged.
args_file() {
  echo "{\"working_directory\":\"$out/$1/test\",$arguments${2:+,$2}}" >"$out/$1.json"
}
# The bot wins a run at the last keeper, with the first hero; the second device plays the same run.
arguments='"character_id":1,"partner_id":0,"difficulty_id":100,"start_level_id":304,"test_game_save":false,"clear_the_way":true,"play_the_pair":true,"settle_before_quit":true'
umask 077
args_file first
play first "$out/first.json"

grep -q "GameVerify GameEnd OK" "$out/first/test/log.txt" || fail "the run-end report was not answered"
grep -q "Add PremiumDiamond" "$out/first/test/log.txt" || fail "the report's awards were not granted"
python3 - "$out/peer/peer.sqlite" <<'END' || fail "the peer did not record the run or grant its awards"
import json, sqlite3, sys
state = sqlite3.connect(sys.argv[1])
runs = state.execute("select json from records where kind = 'game_run'").fetchall()
players = [json.loads(row[0]) for row in state.execute("select json from records where kind = 'game_player'")]
sys.exit(0 if len(runs) == 1 and any(player.get("premiumDiamonds", 0) > 0 for player in players) else 1)
END
requests >"$out/first-requests.jsonl"
python3 - "$out/first-requests.jsonl" <<'END' || fail "the saves were not mirrored after the run-end report"
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1])]
paths = [line["path"] for line in lines]
report = paths.index("/GameSave/GameEnd")
after = {json.loads(line["body"]).get("key") for line in lines[report:] if line["path"] == "/KVSave/SetString"}
missing = {"UserSaveData", "IAP", "Statistics"} - after
sys.exit(f"not uploaded after the report: {sorted(missing)}" if missing else 0)
END

# The account page of the first device: the guest binds an address, then sets a password by a reset.
email=keeper-$RANDOM@duskmere.test
password=$(openssl rand -hex 12)
token=$(last_session) first_token=$token
[[ -n $token ]] || fail "the first device sent no session"
code() { call GET "/_peer/users/code?account=$email" | python3 -c 'import json, sys; print(json.load(sys.stdin)["code"])'; }
call POST /UserAuth/SendVerificationCode "{\"account\":\"$email\",\"type\":1}" >/dev/null
call POST /account/api/bind-email "{\"value\":\"$email\",\"code\":\"$(code)\"}" "Cookie: session=$token" >/dev/null ||
  fail "the guest could not bind an address"
call POST /UserAuth/ResetPasswordByEmail "{\"email\":\"$email\",\"password\":\"$password\"}" >/dev/null
call GET "/account/confirm-reset?account=$email&code=$(code)" >/dev/null || fail "the password was not set"

signed_in="\"sign_in_account\":\"$email\",\"sign_in_password\":\"$password\""
args_file second "$signed_in"
play second "$out/second.json"

# It plays on what the first device left: each file as the first device uploaded it last.
python3 - "$out/first-requests.jsonl" "$out/second/stderr" <<'END' || fail "the second device did not get the mirrored saves"
import json, re, sys
last = {}
for line in open(sys.argv[1]):
    request = json.loads(line)
    if request["path"] == "/KVSave/SetString":
        body = json.loads(request["body"])
        last[body["key"]] = len(body["value"])
got = dict(re.findall(r"KvSave.Download\('(\w+)'\): \d+B +(\d+)C", open(sys.argv[2]).read()))
wrong = [key for key in ("UserSaveData", "IAP", "Statistics") if got.get(key) != str(last.get(key))]
sys.exit(f"downloaded {got}, uploaded {last}" if wrong else 0)
END
grep -q "end_type: GameFinished" "$out/second/test/event.txt" || fail "the second device did not win its run"
grep -q "GameVerify GameEnd OK" "$out/second/test/log.txt" || fail "the second run-end report was not answered"

# Killed while the peer stalls its uploads, the second device keeps its files whole, and each cloud copy is
# one that a device uploaded whole, the old one or the new.
uploads() { call GET /_peer/requests | python3 -c '
import json, sys
print(sum(request["path"] == "/KVSave/SetString" for request in json.load(sys.stdin)))'; }
before=$(uploads)
call POST /_peer/faults '{"path":"/KVSave/SetString","stallAfterHeaders":true,"times":1000}' >/dev/null
args_file killed "$signed_in"
mkdir -p "$out/killed"
"$game" --headless --seed 8 --data-dir "$out/second/data" --streaming-assets "$out/peer/distro" \
  "testArgsPath:$out/killed.json" >"$out/killed/stdout" 2>"$out/killed/stderr" &
killed=$!
for _ in $(seq 1200); do
  (($(uploads) > before)) && break
  kill -0 "$killed" 2>/dev/null || break
  sleep 0.1
done
(($(uploads) > before)) || fail "the killed start sent no upload"
sleep 0.5
kill -9 "$killed" 2>/dev/null || fail "the killed start had ended before its upload was answered"
wait "$killed" 2>/dev/null || true
call DELETE /_peer/faults >/dev/null
call GET /_peer/requests >"$out/requests.json"
token=$(last_session)
for key in UserSaveData IAP Statistics; do
  call POST /KVSave/GetString "{\"key\":\"$key\"}" "Authorization: Bearer $token" | python3 -c '
import base64, json, sys
key, sent = sys.argv[1], json.load(open(sys.argv[2]))
value = json.load(sys.stdin).get("value")
uploaded = [json.loads(r["body"])["value"] for r in sent
            if r["path"] == "/KVSave/SetString" and json.loads(r["body"])["key"] == key]
base64.b64decode(value, validate=True)
sys.exit(0 if value in uploaded else 1)' "$key" "$out/requests.json" || fail "the cloud copy of $key is not one uploaded whole"
done
rm -f "$out/requests.json"
# Started again on what the kill left, the game reads every file without finding damage and plays on.
args_file again "$signed_in"
play again "$out/again.json"
damage="is not valid|is damaged|could not be backed up|Unable to read file"
if grep -Eq "$damage" "$out/again/stderr"; then fail "a file was damaged: $(grep -Em1 "$damage" "$out/again/stderr")"; fi
if find "$out/second/data" -name '*_backup_*' | grep -q .; then fail "a file was backed up"; fi
rm -f "$out"/*.json

# Secrets: the sessions, the password and the guest's own id stay in the protected store.
guest=$(python3 - "$out/peer/peer.sqlite" <<'END'
import sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute("select key from records where kind = 'guest'").fetchall()
print(rows[0][0] if rows else "")
END
)
[[ -n $guest ]] || fail "the peer knows no guest"
for secret in "$first_token" "$token" "$password" "$guest"; do
  [[ -n $secret ]] || continue
  found=$(grep -rlF -- "$secret" "$out/first" "$out/second" "$out/killed" "$out/again" 2>/dev/null |
    grep -v '/data/protected/' || true)
  [[ -z $found ]] || fail "a credential shows in $(tr '\n' ' ' <<<"$found")"
done

echo "online run: $failures failures"
((failures == 0))
