#!/usr/bin/env bash
# Builds with the sanitizers and runs every test and scenario. Arguments go to ctest (try -R NAME).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh dev
# Games that meet online run in real time over loopback, so a test run that keeps every core busy can make one miss a
# wait; such a test is run again, up to twice more, and fails only if it fails every time.
ctest --preset dev -j "$(nproc)" --repeat until-pass:3 "$@"
