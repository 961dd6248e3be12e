#!/usr/bin/env bash
# smoke_test.sh BIN: each program answers --help; the game and its servers start without a display and stop cleanly
# on SIGTERM. The picture makers only answer --help, since they write into the checkout's assets.
set -euo pipefail
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

for program in "$bin"/velkor*; do
    "$program" --help > /dev/null
done

for name in velkor velkor-services velkor-chat-server; do
    SDL_VIDEODRIVER=offscreen "$bin/$name" --data "$data/$name" > "$data/$name.log" 2>&1 &
    sleep 4
    if ! kill -TERM $! || ! wait $!; then
        cat "$data/$name.log"
        echo "$name did not start and stop cleanly"
        exit 1
    fi
    echo "$name starts and stops"
done
