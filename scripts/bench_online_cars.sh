#!/usr/bin/env bash
# bench_online_cars.sh [ROUNDS]: the frame with 31 other players' cars round the player against the solo drive, at low.
# Builds the release game, then plays the two benchmarks in turn ROUNDS times (3 by default), so that both see the
# same minutes of the machine, and prints each run, the medians and their ratio, and the load average.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
scripts/build.sh release -j3 velkor-scenario velkor-services velkor >/dev/null
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for _ in $(seq "$rounds"); do
    for scenario in bench_drive bench_online_cars; do
        load=$(cut -d' ' -f1 /proc/loadavg)
        figures=$(build/release/bin/velkor-scenario --quality low --size 1280x720 "tests/scenarios/$scenario.scenario" |
            grep '^{' | tr '\n' ' ')
        echo "$scenario $load $figures" | tee -a "$results"
    done
done
python3 - "$results" <<'EOF'
import json, statistics, sys

runs = {}
decoder = json.JSONDecoder()
for line in open(sys.argv[1]):
    scenario, load, text = line.split(" ", 2)
    figures, at = {"load": float(load)}, 0
    while (at := text.find("{", at)) >= 0:
        value, at = decoder.raw_decode(text, at)
        figures.update(value)
    runs.setdefault(scenario, []).append(figures)

def median(scenario, key):
    return statistics.median(run[key] for run in runs[scenario] if key in run)

solo, cars = median("bench_drive", "frame_ms_p50"), median("bench_online_cars", "frame_ms_p50")
print(f"frame p50: solo {solo:.2f} ms, 31 cars {cars:.2f} ms, ratio {cars / solo:.3f}")
for key in ("sim_ms_p50", "thread_cpu_ms_p50", "draw_calls", "triangles"):
    print(f"{key}: solo {median('bench_drive', key)}, 31 cars {median('bench_online_cars', key)}")
print(f"applying the cars' states: {median('bench_online_cars', 'apply_ms_per_frame'):.3f} ms a frame")
print(f"received: {median('bench_online_cars', 'received_bytes_per_second') / 1000:.1f} KB a second")
loads = [run["load"] for scenario in runs.values() for run in scenario]
print(f"load average: {min(loads)} to {max(loads)}")
EOF
