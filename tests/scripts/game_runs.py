"""The runs of the real game that the script tests start, play, picture and close, each in a look of its own.

    said = game_runs.texts("ar")
    lines = [f'wait text "{said["Phone Full Title"]}"', f"shot {shots}/phone_full_ar.png"]
    fault = game_runs.run(binary, data, log_path, "ar", "2400x1080", shots, lines, said["Phone Full Close"])

A fault is one line that says which line failed, and how; None where all went as expected. A data folder may stand on
a small disk of its own (`SmallDisk`), filled to leave the room that a test gives the game.
"""

import glob
import hashlib
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import game_processes as played  # noqa: E402

# A player's language and the size of his screen: a small phone in English, a wide one in Arabic.
LOOKS = [("en", "1280x720"), ("ar", "2400x1080")]
# What a script test returns where it cannot run here, which the test list counts as skipped.
SKIPPED = 77


def texts(language):
    """Each key of the game's strings with its text in the language."""
    table = {}
    for path in sorted(glob.glob(os.path.join(ROOT, "assets", "strings", "*.json"))):
        with open(path, encoding="utf-8") as strings:
            for key, text in json.load(strings).get("UI Text Table", {}).items():
                table[key] = text[language]
    return table


def start(binary, data, log, language="en", size=None, shots=None):
    """The scenario binary on the data folder in the look, its pictures in `shots`, its standard error in `log`, an open
    file."""
    arguments = [binary, "--data", data, "--language", language]
    if size:
        arguments += ["--size", size]
    if shots:
        arguments += ["--shots", shots]
    return played.Process(arguments + ["-"], log)


def play(game, lines):
    """Plays the lines one after the other, up to the first that fails."""
    for line in lines:
        answer = game.play(line)
        if answer != "ok":
            return f"{line}: {answer or f'no answer (exit code {game.process.poll()})'}"
    return None


def end(game):
    """Ends the script, which closes the game as a player closes it; fails unless it closes well."""
    game.process.stdin.close()
    try:
        code = game.process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        code = None
    return None if code == 0 else f"the game did not close well at the end of its script (exit code {code})"


def close_at_button(game, text):
    """Taps the button that shows the text, which must close the game by itself, as it does for a player."""
    answer = game.play(f'tap "{text}"')
    game.process.stdin.close()
    try:
        code = game.process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        code = None
    if answer != "ok" or code != 0:
        return f'tap "{text}": the game did not close ({answer or "no answer"}, exit code {code})'
    return None


def run(binary, data, log_path, language, size, shots, lines, close_at=None):
    """One start of the game in the look, which plays the lines and then closes at the button that shows `close_at`,
    or without one as the player closes it; killed, whatever became of it."""
    with open(log_path, "w") as log:
        game = start(binary, data, log, language, size, shots)
        try:
            return play(game, lines) or (close_at_button(game, close_at) if close_at else end(game))
        finally:
            game.kill()


def digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


class SmallDisk:
    """A filesystem of `size_bytes` of its own on the folder, made for as long as the `with` lasts. Mounting one needs
    root: without, `mounted` is False and the folder stays as it was."""

    def __init__(self, folder, size_bytes):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        options = f"size={size_bytes},mode=0700"
        self.mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", folder]).returncode == 0
        self.fillers = 0

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.mounted:
            subprocess.run(["umount", "-l", self.folder])

    def free_bytes(self):
        stats = os.statvfs(self.folder)
        return stats.f_bavail * stats.f_frsize

    def fill(self, left_bytes):
        """Writes filler until no more than `left_bytes` may still be written there."""
        self.fillers += 1
        block = b"f" * (64 << 10)
        with open(os.path.join(self.folder, f"filler{self.fillers}"), "wb") as filler:
            while True:
                free = self.free_bytes()
                if free <= left_bytes:
                    return
                try:
                    filler.write(block[: min(len(block), free - left_bytes)])
                    filler.flush()
                except OSError:
                    return

    def empty(self):
        """Takes away every filler, which gives the disk back its room."""
        for number in range(1, self.fillers + 1):
            path = os.path.join(self.folder, f"filler{number}")
            if os.path.exists(path):
                os.remove(path)
        self.fillers = 0
