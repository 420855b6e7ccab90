#!/bin/sh
# The program: it writes peer.json once it listens, answers over TLS with the root it names, and ends cleanly
# when told to stop. usage: program_test.sh SERVICE_PEER
set -eu
peer=$1
state=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$state"' EXIT
"$peer" --state "$state" >"$state/out.txt" 2>&1 &
pid=$!
tries=0
until [ -s "$state/peer.json" ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 100 ] || { echo "no peer.json after 10 s"; cat "$state/out.txt"; exit 1; }
  sleep 0.1
done
port=$(sed -n 's/^  "port": \([0-9]*\),$/\1/p' "$state/peer.json")
answer=$(curl -sS --max-time 5 --noproxy '*' --cacert "$state/ca/root.pem" \
  --connect-to "duskmere.test:443:127.0.0.1:$port" https://duskmere.test/Time/UtcNow)
case $answer in
  '{"time":"'*'"}') ;;
  *) echo "unexpected answer: $answer"; exit 1 ;;
esac
kill -TERM "$pid"
wait "$pid" || { echo "the peer ended with status $?"; exit 1; }
if "$peer" 2>/dev/null; then
  echo "a peer without --state started"
  exit 1
fi
