#!/usr/bin/env bash
# build.sh PRESET [TARGET...]: installs what is missing, then builds build/PRESET.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
scripts/install_packages.sh
[[ -f build/$preset/build.ninja ]] || cmake --preset "$preset"
ninja -C "build/$preset" "$@"
