#!/usr/bin/env bash
# smoke_test.sh BIN: each program answers --help, starts without a display, and stops cleanly on SIGTERM.
set -euo pipefail
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

for program in "$bin"/velkor*; do
    name=$(basename "$program")
    "$program" --help > /dev/null
    [[ $name == velkor-scenario ]] && continue
    SDL_VIDEODRIVER=offscreen "$program" --data "$data/$name" > "$data/$name.log" 2>&1 &
    sleep 4
    if ! kill -TERM $! || ! wait $!; then
        cat "$data/$name.log"
        echo "$name did not start and stop cleanly"
        exit 1
    fi
    echo "$name starts and stops"
done
