#!/usr/bin/env python3
"""Kills the game with SIGKILL at moments along a player's drive past the tutorial, then starts it again on the same data
and checks that it keeps all that it had confirmed before the kill.

    kill_along_the_road.py [--scenario BIN] [--moments N] [--seed S] [--keep DIR]

The drive is played line by line through the scenario driver's standard input. Each moment is a line of the
drive, after which the game is killed at once or a moment later, while that line's work is under way. A line that a
fact depends on ("wait probe coins > 2000") confirms that fact once the driver has answered "ok" for it.
"""

import argparse
import os
import random
import re
import shutil
import sys
import tempfile
import time

import game_processes as played

# What a passed line confirms, and how a restarted game must show it.
FACTS = [
    (re.compile(r"^wait probe game\.initialized$"), "signed in", None),
    (re.compile(r"^expect career == Drifter$"), "career", "expect career == Drifter"),
    (re.compile(r"^wait probe coins > 2000$"), "coins", "expect coins > 2000"),
    (re.compile(r"^wait probe garage\.owned contains car-turath$"), "car", "expect garage.owned contains car-turath"),
    (re.compile(r"^expect garage\.paint == FFC21A$"), "paint", "expect garage.paint == FFC21A"),
]


def check_after_kill(binary, data, confirmed, log):
    """Starts the game again on the data and checks the confirmed facts; returns a list of faults.

    A game may keep more than was confirmed: a kill can land after a sign-in has completed but before its line was
    answered. Such a game starts in the home view, which is as good as the sign-in view."""
    game = played.game(binary, data, log)
    faults = []
    if "signed in" not in confirmed:
        answer = game.play("wait view LoginView", timeout=120)
        if answer != "ok" and game.play("wait view HomeView", timeout=120) != "ok":
            faults.append(f"wait view LoginView: {answer or 'no answer'}")
    lines = ["wait view HomeView", "wait gone SceneLoaderView"] if "signed in" in confirmed else []
    lines += [check for name, check in confirmed.items() if check]
    for line in lines if not faults else []:
        answer = game.play(line, timeout=120)
        if answer != "ok":
            faults.append(f"{line}: {answer or 'no answer'}")
            break
    game.kill()
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scenario", default=os.path.join(played.ROOT, "build", "release", "bin", "velkor-scenario"))
    parser.add_argument("--moments", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", help="a folder for the data folders and logs, kept afterwards")
    options = parser.parse_args()

    road = played.expand(os.path.join(played.SCENARIOS, "free_drive.scenario"))
    # Pictures are not needed here, and a restart is a moment of its own.
    road = [line for line in road if not line.startswith("shot ")]
    rng = random.Random(options.seed)
    moments = sorted(rng.sample(range(1, len(road)), min(options.moments, len(road) - 1)))

    work = options.keep or tempfile.mkdtemp(prefix="velkor-kill-")
    os.makedirs(work, exist_ok=True)
    failures = 0
    os.chdir(played.SCENARIOS)
    for number, moment in enumerate(moments, 1):
        data = os.path.join(work, f"data-{number}")
        shutil.rmtree(data, ignore_errors=True)
        with open(os.path.join(work, f"game-{number}.log"), "w") as log:
            game = played.game(options.scenario, data, log)
            confirmed = {}
            for line in road[:moment]:
                answer = game.play(line)
                if answer != "ok":
                    print(f"moment {number}: the road itself failed at '{line}': {answer}")
                    failures += 1
                    break
                for pattern, name, check in FACTS:
                    if pattern.match(line):
                        confirmed[name] = check
            # Half of the kills land while the next line's work is under way.
            if rng.random() < 0.5 and moment < len(road):
                game.send(road[moment])
                time.sleep(rng.uniform(0.05, 1.5))
            game.kill()
            faults = check_after_kill(options.scenario, data, confirmed, log)
        where = road[moment - 1]
        if faults:
            failures += 1
            print(f"moment {number}, killed after '{where}': {'; '.join(faults)}")
        else:
            print(f"moment {number}, killed after '{where}': starts again with {', '.join(confirmed) or 'nothing'}")
    if not options.keep:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(moments) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
