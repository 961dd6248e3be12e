#!/usr/bin/env bash
# Installs the packages of packages.txt that are missing. On another system than Debian 12 it only names them.
set -euo pipefail
mapfile -t wanted < <(grep -v '^\s*\(#\|$\)' "$(dirname "$0")/packages.txt")

if ! grep -qs '^VERSION_CODENAME=bookworm' /etc/os-release; then
    echo "This is not Debian 12. Velkor needs what these Debian packages hold; trying with what is here:"
    echo "${wanted[*]}" | fold -s -w 110
    exit 0
fi

missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f '${Status}\n' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
done
((${#missing[@]})) || exit 0

echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
as_root=()
if ((EUID != 0)); then
    echo "This needs administrator rights, so sudo may ask for your password."
    as_root=(sudo)
fi
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
