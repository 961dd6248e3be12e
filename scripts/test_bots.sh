#!/usr/bin/env bash
# test_bots.sh BIN: two headless test bots sign in against services that host the developer's test game, reach it
# and drive there, and stop by themselves in their time.
set -euo pipefail
bin=$1
root=$(cd "$(dirname "$0")/.." && pwd)
data=$(mktemp -d)
services=""
trap '[ -n "$services" ] && kill -TERM "$services" 2>/dev/null; wait; rm -rf "$data"' EXIT

"$bin/velkor-services" --data "$data/services" --port 0 --test-game "$root/assets/tuning/test_game_server.json" \
    --title 'RemoteSettings={"gameSettings": {"disableTutorial": true}}' > "$data/services.log" 2>&1 &
services=$!
for _ in $(seq 100); do
    grep -q "Listening on" "$data/services.log" && break
    sleep 0.2
done
url=$(grep -o "http://[0-9.:]*" "$data/services.log")

if ! "$bin/velkor-test-bot" --services "$url" --count 2 --seconds 60 --data "$data/bots"; then
    tail -n 40 "$data"/bots/bot-*/velkor.log
    echo "the test bots did not all reach the test game"
    exit 1
fi
