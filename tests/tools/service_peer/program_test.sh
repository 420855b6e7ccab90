#!/bin/sh
# The program: it writes the distribution folder it is asked for, then peer.json, which says that it is ready,
# answers over TLS with the root it names, and ends cleanly when told to stop. usage: program_test.sh SERVICE_PEER
set -eu
peer=$1
state=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$state"' EXIT
"$peer" --state "$state" --distro "$state/distro" >"$state/out.txt" 2>&1 &
pid=$!
tries=0
# A game is started as soon as peer.json is there, so looked for often: by then the distribution is whole.
until [ -f "$state/peer.json" ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 2000 ] || { echo "no peer.json after 10 s"; cat "$state/out.txt"; exit 1; }
  sleep 0.005
done
for file in distroConfig.bytes serviceSettings.json; do
  [ -s "$state/distro/$file" ] || { echo "peer.json came before the distribution's $file"; exit 1; }
done
tries=0
until grep -q listening "$state/out.txt"; do
  tries=$((tries + 1))
  [ "$tries" -lt 100 ] || { echo "not listening after 10 s"; cat "$state/out.txt"; exit 1; }
  sleep 0.1
done
port=$(sed -n 's/^  "port": \([0-9]*\),$/\1/p' "$state/peer.json")
answer=$(curl -sS --max-time 5 --noproxy '*' --cacert "$state/ca/root.pem" \
  --connect-to "duskmere.test:443:127.0.0.1:$port" https://duskmere.test/Time/UtcNow)
case $answer in
  '{"time":"'*'"}') ;;
  *) echo "unexpected answer: $answer"; exit 1 ;;
esac
for file in distroConfig.bytes serviceSettings.json; do
  [ -s "$state/distro/$file" ] || { echo "no $file in the distribution folder"; cat "$state/out.txt"; exit 1; }
done
grep -q "\"duskmere.test::127.0.0.1:$port\"" "$state/distro/serviceSettings.json" ||
  { echo "the settings do not point the maker's domain at the peer"; exit 1; }
kill -TERM "$pid"
wait "$pid" || { echo "the peer ended with status $?"; exit 1; }
if "$peer" 2>/dev/null; then
  echo "a peer without --state started"
  exit 1
fi
