#!/usr/bin/env python3
"""A start on saved progress whose back-end database, or chat store, has a damaged page says so, in the player's
language, names the file in the log and leaves it as it is, where a start on the same progress before the damage goes
on to the home screen.

    damaged_progress_test.py SCENARIO_BINARY [SHOTS_FOLDER]
"""

import os
import sqlite3
import sys
import tempfile

import game_runs as runs

# Each store that the game keeps on the phone, by where it stands in the data folder.
STORES = {"backend": ("services", "backend.db"), "chat": ("services", "chat", "chat_server.db")}


def damage(database):
    """Writes over the first page of an index of the database, or of a table where it has none, all its writes moved
    into it first."""
    with sqlite3.connect(database) as connection:
        connection.execute("PRAGMA wal_checkpoint(TRUNCATE)")
        page_bytes = connection.execute("PRAGMA page_size").fetchone()[0]
        root = connection.execute(
            "SELECT rootpage FROM sqlite_master WHERE type IN ('index', 'table') AND rootpage > 1 "
            "ORDER BY type = 'index' DESC, rowid"
        ).fetchone()[0]
    connection.close()
    with open(database, "r+b") as file:
        file.seek((root - 1) * page_bytes)
        file.write(b"\xa5" * page_bytes)


def run(binary, work, data, name, language, size, lines, close_at=None):
    fault = runs.run(binary, data, os.path.join(work, name + ".log"), language, size, work, lines, close_at)
    return f"{name}: {fault}" if fault else None


def look(binary, work, shots, language, size, store):
    """Fails unless the intact starts reach home, the second on the store as the first left it, and the damaged one
    says so, fits, closes, names the file in the log and changes nothing of it."""
    data = os.path.join(work, f"{store}_{language}")
    database = os.path.join(data, *STORES[store])
    home = ["wait view HomeView", "wait gone SceneLoaderView"]
    intact = f"progress_intact_{store}_{language}"
    fault = run(binary, work, data, intact, language, size, runs.played.steps("sign_in.scenario") + home) or run(
        binary, work, data, intact + "_again", language, size, home + [f"shot {shots}/{intact}.png"]
    )
    if fault:
        return fault
    damage(database)
    damaged = runs.digest(database)

    name = f"progress_damaged_{store}_{language}"
    said = runs.texts(language)
    lines = [f'wait text "{said["Progress Damaged Title"]}"', "expect fits", f"shot {shots}/{name}.png"]
    fault = run(binary, work, data, name, language, size, lines, said["Phone Full Close"])
    if fault:
        return fault
    if runs.digest(database) != damaged:
        return f"{name}: the damaged {database} was changed"
    with open(os.path.join(data, "velkor.log"), encoding="utf-8", errors="replace") as log:
        if not any(database in line and "is damaged" in line for line in log):
            return f"{name}: the log does not name {database} as damaged"
    return None


def main():
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="velkor-damaged-progress-") as work:
        shots = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else work
        os.makedirs(shots, exist_ok=True)
        looks = [(*pair, store) for store in STORES for pair in runs.LOOKS]
        faults = [fault for fault in (look(binary, work, shots, *each) for each in looks) if fault]
    for fault in faults:
        print(fault)
    print(f"{len(looks) - len(faults)} of {len(looks)} looks as expected")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
