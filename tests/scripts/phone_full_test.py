#!/usr/bin/env python3
"""A phone with no room for the game to start says, in the player's language, that it is full, whatever a start that
it refused before left there, where a start with room goes on to the home screen, and a drifter who has played finds
his own once he has made room.

    phone_full_test.py SCENARIO_BINARY [SHOTS_FOLDER]

Each phone is a data folder on a small filesystem of its own, filled to leave 60 KiB, nothing, or plenty. Mounting it
needs root: without, the test is skipped.
"""

import os
import sys
import tempfile

import game_runs as runs

# A phone that is not nearly full has room for the services' reserve of one player beside the player's own data.
FULL_DISK_BYTES, ROOMY_DISK_BYTES = 8 << 20, 48 << 20
FULL_LEFT_BYTES = [60 << 10, 0]


class Phone:
    """One phone of the test, its pictures and logs named after it."""

    def __init__(self, binary, work, shots, name, language, size):
        self.binary, self.work, self.shots, self.name = binary, work, shots, name
        self.language, self.size = language, size
        self.data = os.path.join(work, name)
        self.said = runs.texts(language)
        self.starts = 0

    def run(self, lines, close_at=None):
        """One start of the game on the phone, closed at the button that shows `close_at` or as the player closes it."""
        self.starts += 1
        log = os.path.join(self.work, f"{self.name}_{self.starts}.log")
        fault = runs.run(self.binary, self.data, log, self.language, self.size, self.work, lines, close_at)
        return f"{self.name}, start {self.starts}: {fault}" if fault else None

    def full_start(self, picture):
        """Fails unless the start shows that the phone is full, fits, and closes the game at the player's tap."""
        lines = [f'wait text "{self.said["Phone Full Title"]}"', "expect fits", f"shot {self.shots}/{picture}.png"]
        return self.run(lines, self.said["Phone Full Close"])

    def home(self, picture, *expected):
        return ["wait view HomeView", "wait gone SceneLoaderView", *expected, f"shot {self.shots}/{picture}.png"]


def new_player(phone, left_bytes):
    """A new player's phone with only `left_bytes` free."""
    with runs.SmallDisk(phone.data, FULL_DISK_BYTES) as disk:
        if not disk.mounted:
            return "mount"
        disk.fill(left_bytes)
        return phone.full_start(phone.name)


def roomy_start(phone):
    """A start with room signs in and reaches the home screen."""
    with runs.SmallDisk(phone.data, ROOMY_DISK_BYTES) as disk:
        if not disk.mounted:
            return "mount"
        return phone.run(runs.played.steps("sign_in.scenario") + phone.home(phone.name))


def played_phone(phone):
    """A drifter plays and closes the game; his phone then fills, and each start shows that it is full, the one with
    nothing free after one with 60 KiB that it refused, whose leftovers had it sign him in to a refusal on the screen
    of a new player; once he has made room, he is the drifter on his home screen."""
    with runs.SmallDisk(phone.data, ROOMY_DISK_BYTES) as disk:
        if not disk.mounted:
            return "mount"
        steps = runs.played.steps("sign_in.scenario") + runs.played.steps("choose_drifter.scenario")
        fault = phone.run(steps + ["wait gone SceneLoaderView", "wait 1"])
        for left_bytes in FULL_LEFT_BYTES:
            if fault:
                return fault
            disk.fill(left_bytes)
            fault = phone.full_start(f"{phone.name}_{left_bytes >> 10}k")
        disk.empty()
        return fault or phone.run(phone.home(f"{phone.name}_again", "expect career == Drifter"))


def main():
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="velkor-phone-full-") as work:
        shots = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else work
        os.makedirs(shots, exist_ok=True)
        faults = []
        for language, size in runs.LOOKS:
            look = (binary, work, shots)
            for left_bytes in FULL_LEFT_BYTES:
                name = f"phone_full_{language}_{left_bytes >> 10}k"
                faults.append(new_player(Phone(*look, name, language, size), left_bytes))
            faults.append(roomy_start(Phone(*look, f"phone_roomy_{language}", language, size)))
            faults.append(played_phone(Phone(*look, f"phone_played_{language}", language, size)))
            if "mount" in faults:
                print("skipped: this test mounts a filesystem of its own, which needs root")
                return runs.SKIPPED
    faults = [fault for fault in faults if fault]
    for fault in faults:
        print(fault)
    count = len(runs.LOOKS) * (len(FULL_LEFT_BYTES) + 2)
    print(f"{count - len(faults)} of {count} phones as expected")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
