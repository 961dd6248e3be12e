#!/usr/bin/env bash
# Builds the game if needed and starts it. Arguments go to the game (try --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
echo "Building Velkor. The first time takes some minutes."
"$root/scripts/build.sh" release programs
exec "$root/build/release/bin/velkor" "$@"
