#!/usr/bin/env bash
# fuzz.sh NAME [SECONDS]: builds tests/fuzz/NAME.cpp with coverage and runs it, by default for five minutes.
# What it finds, and the corpus that it grows, stay in build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1
scripts/install_packages.sh
[[ -f build/fuzz/build.ninja ]] || cmake --preset dev -B build/fuzz -DVELKOR_FUZZ=ON
cmake --build build/fuzz --target "$name"
mkdir -p "build/fuzz/corpus/$name"
"build/fuzz/bin/$name" -max_total_time="${2:-300}" -artifact_prefix=build/fuzz/ "build/fuzz/corpus/$name" "tests/fuzz/corpus/$name"
