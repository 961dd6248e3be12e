#!/usr/bin/env python3
"""velkor-services started with room for too few open files names a limit at which a new player's game plays.

    few_open_files_test.py SCENARIO_BINARY

A start with room for a few dozen files must stop with the limit of open files that would do. At that limit the
services listen, and the real game of a new player signs in, becomes a drifter and drives, told by no call that the
services are busy.
"""

import os
import re
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import game_processes as played  # noqa: E402

# Room for the services' own files, but not for a player's calls beside them.
FEW_FILES = 24
BUSY = "The services are busy"


def start(binary, work, name, files):
    """Services in WORK/NAME with room for `files` open files, and the path of their log."""
    folder = os.path.join(work, name)
    os.makedirs(folder)
    log_path = os.path.join(work, f"{name}.log")
    options = list(played.DRIVER_TITLES)
    with open(log_path, "w") as log:
        services = played.Services(binary, folder, log, *options, files=files)
    return services, log_path


def refusal(binary, work, name, files):
    """What services with room for `files` files said as they stopped, or None when they listened instead."""
    services, log_path = start(binary, work, name, files)
    if services.url:
        services.stop()
        return None
    services.process.wait(timeout=60)
    with open(log_path, errors="replace") as log:
        return log.read().strip().splitlines()[-1:] or [""]


def main():
    binary = os.path.abspath(sys.argv[1])
    os.chdir(played.SCENARIOS)
    with tempfile.TemporaryDirectory(prefix="velkor-few-files-") as work:
        said = refusal(binary, work, "few", FEW_FILES)
        named = re.search(r"ulimit -n (\d+)", said[0]) if said else None
        if not named:
            print(f"with room for {FEW_FILES} files the services said {said!r}, not the limit that would do")
            return 1
        limit = int(named.group(1))
        print(f"with room for {FEW_FILES} files the services name {limit}")

        services, services_log = start(binary, work, "named", limit)
        if not services.url:
            print(f"with room for the {limit} files named the services said {services.said!r}")
            return 1
        game_log = os.path.join(work, "game.log")
        fault = None
        with open(game_log, "w") as log:
            game = played.game(binary, os.path.join(work, "game"), log, services.url)
            try:
                for line in played.steps("play.scenario") + ["key Up down", "wait 3", "key Up up"]:
                    answer = game.play(line)
                    if answer != "ok":
                        fault = f"the new player's game failed at '{line}': {answer or 'no answer'}"
                        break
            finally:
                game.kill()
                services.stop()
        with open(game_log, errors="replace") as log:
            busy = [line.strip() for line in log if BUSY in line]
        if not fault and busy:
            fault = f"{len(busy)} of the game's calls were told that the services are busy, such as: {busy[0]}"
        if fault:
            played.print_fault(fault, work, [("the game", "game.log"), ("the services", "named.log")])
            return 1
    print(f"with room for {limit} files a new player's game signs in and drives, and no call is told busy")
    return 0


if __name__ == "__main__":
    sys.exit(main())
