#!/usr/bin/env python3
"""Checks that the game's libraries form no circle: each needs symbols only from libraries below it, in the order of
check_includes.py, so that they link in any order and no linker has to go round a group of them.

    check_links.py BUILD_DIR
"""
import collections
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_includes import GAME_RANKS  # noqa: E402

ENGINE, CONTRACTS = -2, -1
RANKS = {folder: rank for rank, folders in enumerate(GAME_RANKS) for folder in folders}
RANKS.update(realtime=ENGINE, chat_service=ENGINE, contracts=CONTRACTS, local_services=len(GAME_RANKS),
             content=len(GAME_RANKS), apps=len(GAME_RANKS) + 1)


def rank_of(library):
    return ENGINE if library.startswith("platform_") else RANKS[library]


def symbols(archive):
    """What each object of a thin archive defines and needs."""
    listing = subprocess.run(["nm", "-A", str(archive)], capture_output=True, text=True, check=True).stdout
    for line in listing.splitlines():
        found = re.match(r"[^:]*:([^:]*):\s*(?:[0-9a-f]+)?\s+([A-Za-z]) (.*)", line)
        if found:
            yield found.groups()


def main(build):
    archives = sorted(build.glob("libvelkor_*.a"))
    if not archives:
        sys.exit(f"{build} holds no libraries; build it first")
    defined, needed = {}, collections.defaultdict(list)
    for archive in archives:
        library = archive.name[len("libvelkor_"):-len(".a")]
        for member, kind, symbol in symbols(archive):
            if kind == "U":
                needed[library].append((member, symbol))
            elif kind in "TDBR":
                defined.setdefault(symbol, (library, member))

    faults = set()
    for library, wants in needed.items():
        if rank_of(library) == ENGINE:
            continue
        for member, symbol in wants:
            owner, where = defined.get(symbol, (library, None))
            if owner != library and rank_of(owner) >= rank_of(library):
                faults.add(f"{member.split('/src/')[-1]} needs {where.split('/src/')[-1]}, from {owner} at or above "
                           f"{library}: {symbol}")
    sys.exit("\n".join(sorted(faults)) or None)


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]))
