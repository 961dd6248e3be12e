#!/usr/bin/env python3
"""A start on saved progress whose database has a damaged index says so, in the player's language, and leaves the file
as it is, where a start on the same progress before the damage goes on to the home screen.

    damaged_progress_test.py SCENARIO_BINARY [SHOTS_FOLDER]
"""

import hashlib
import json
import os
import sqlite3
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import game_processes as played  # noqa: E402

LOOKS = [("en", "1280x720"), ("ar", "2400x1080")]


def strings(language):
    with open(os.path.join(ROOT, "assets", "strings", "core.json"), encoding="utf-8") as table:
        texts = json.load(table)["UI Text Table"]
    return {key: texts[key][language] for key in ("Progress Damaged Title", "Phone Full Close")}


def start(binary, work, data, name, language, size):
    log = open(os.path.join(work, name + ".log"), "w")
    arguments = [binary, "--data", data, "--shots", work, "--language", language, "--size", size, "-"]
    return played.Process(arguments, log)


def damage(database):
    """Writes over the first page of an index of the database, all its writes moved into it first."""
    with sqlite3.connect(database) as connection:
        connection.execute("PRAGMA wal_checkpoint(TRUNCATE)")
        page_bytes = connection.execute("PRAGMA page_size").fetchone()[0]
        root = connection.execute("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND rootpage > 1").fetchone()[0]
    connection.close()
    with open(database, "r+b") as file:
        file.seek((root - 1) * page_bytes)
        file.write(b"\xa5" * page_bytes)


def digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def play(game, lines):
    for line in lines:
        answer = game.play(line)
        if answer != "ok":
            return f"{line}: {answer}"
    return None


def look(binary, work, shots, language, size):
    """Fails unless the intact start reaches home, and the damaged one says so, fits, closes, and changes nothing."""
    data = os.path.join(work, language)
    database = os.path.join(data, "services", "backend.db")
    game = start(binary, work, data, f"intact_{language}", language, size)
    try:
        fault = play(game, played.steps("sign_in.scenario") + ["wait view HomeView", "wait gone SceneLoaderView",
                                                               f"shot {shots}/progress_intact_{language}.png"])
        if fault:
            return f"intact {language}: {fault}"
    finally:
        game.kill()
    damage(database)
    damaged = digest(database)

    name = f"progress_damaged_{language}"
    texts = strings(language)
    game = start(binary, work, data, name, language, size)
    try:
        fault = play(game, [f'wait text "{texts["Progress Damaged Title"]}"', "expect fits", f"shot {shots}/{name}.png"])
        if fault:
            return f"{name}: {fault}"
        answer = game.play(f'tap "{texts["Phone Full Close"]}"')
        game.process.stdin.close()
        if answer != "ok" or game.process.wait(timeout=60) != 0:
            return f"{name}: the game did not close at the tap: {answer}"
    finally:
        game.kill()
    if digest(database) != damaged:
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
        faults = [fault for fault in (look(binary, work, shots, *pair) for pair in LOOKS) if fault]
    for fault in faults:
        print(fault)
    print(f"{len(LOOKS) - len(faults)} of {len(LOOKS)} looks as expected")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
