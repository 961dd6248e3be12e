#!/usr/bin/env bash
# Builds with the sanitizers and runs every test and scenario. Arguments go to ctest (try -R NAME).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh dev
ctest --preset dev -j "$(nproc)" "$@"
