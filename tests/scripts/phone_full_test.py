#!/usr/bin/env python3
"""A phone with no room for the game's data says, in the player's language, that it is full, where a start with room
goes on to the home screen.

    phone_full_test.py SCENARIO_BINARY [SHOTS_FOLDER]

Each start has a data folder on a small filesystem of its own, filled to leave 60 KiB, nothing, or plenty. Mounting it
needs root: without, the test is skipped.
"""

import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import game_processes as played  # noqa: E402

SKIPPED = 77
# A phone that is not nearly full has room for the services' reserve of one player beside the player's own data.
FULL_DISK_BYTES, ROOMY_DISK_BYTES = 8 << 20, 48 << 20
LOOKS = [("en", "1280x720"), ("ar", "2400x1080")]


def strings(language):
    with open(os.path.join(ROOT, "assets", "strings", "core.json"), encoding="utf-8") as table:
        texts = json.load(table)["UI Text Table"]
    return {key: texts[key][language] for key in ("Phone Full Title", "Phone Full Close")}


def fill(folder, left_bytes):
    """Writes filler until no more than `left_bytes` may still be written there."""
    block = b"f" * (64 << 10)
    with open(os.path.join(folder, "filler"), "wb") as filler:
        while True:
            stats = os.statvfs(folder)
            free = stats.f_bavail * stats.f_frsize
            if free <= left_bytes:
                return
            try:
                filler.write(block[: min(len(block), free - left_bytes)])
                filler.flush()
            except OSError:
                return


def start(binary, work, name, language, size, left_bytes):
    """The game on a disk of its own with `left_bytes` free (None for all of it), and the disk's folder."""
    data = os.path.join(work, name)
    os.makedirs(data)
    size_bytes = ROOMY_DISK_BYTES if left_bytes is None else FULL_DISK_BYTES
    if subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size_bytes},mode=0700", "tmpfs", data]).returncode:
        return None, data
    if left_bytes is not None:
        fill(data, left_bytes)
    log = open(os.path.join(work, name + ".log"), "w")
    arguments = [binary, "--data", data, "--shots", work, "--language", language, "--size", size, "-"]
    return played.Process(arguments, log), data


def full_start(binary, work, shots, language, size, left_bytes):
    """Fails unless the start shows that the phone is full, fits, and closes the game at the player's tap."""
    name = f"phone_full_{language}_{left_bytes >> 10}k"
    game, data = start(binary, work, name, language, size, left_bytes)
    if game is None:
        return "mount"
    texts = strings(language)
    try:
        for line in [f'wait text "{texts["Phone Full Title"]}"', "expect fits", f"shot {shots}/{name}.png"]:
            answer = game.play(line)
            if answer != "ok":
                return f"{name}: {line}: {answer}"
        answer = game.play(f'tap "{texts["Phone Full Close"]}"')
        game.process.stdin.close()
        if answer != "ok" or game.process.wait(timeout=60) != 0:
            return f"{name}: the game did not close at the tap: {answer}"
    finally:
        game.kill()
        subprocess.run(["umount", "-l", data])
    return None


def roomy_start(binary, work, shots, language, size):
    """Fails unless a start with room signs in and reaches the home screen."""
    name = f"phone_roomy_{language}"
    game, data = start(binary, work, name, language, size, None)
    if game is None:
        return "mount"
    try:
        for line in played.steps("sign_in.scenario") + ["wait view HomeView", "wait gone SceneLoaderView", f"shot {shots}/{name}.png"]:
            answer = game.play(line)
            if answer != "ok":
                return f"{name}: {line}: {answer}"
    finally:
        game.kill()
        subprocess.run(["umount", "-l", data])
    return None


def main():
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="velkor-phone-full-") as work:
        shots = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else work
        os.makedirs(shots, exist_ok=True)
        faults = []
        for language, size in LOOKS:
            for left_bytes in (60 << 10, 0):
                faults.append(full_start(binary, work, shots, language, size, left_bytes))
            faults.append(roomy_start(binary, work, shots, language, size))
        if "mount" in faults:
            print("skipped: this test mounts a filesystem of its own, which needs root")
            return SKIPPED
    faults = [fault for fault in faults if fault]
    for fault in faults:
        print(fault)
    print(f"{len(LOOKS) * 3 - len(faults)} of {len(LOOKS) * 3} starts as expected")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
