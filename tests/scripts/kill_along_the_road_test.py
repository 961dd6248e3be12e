#!/usr/bin/env python3
"""A game that kept more than was confirmed before its kill passes the kill script's check.

    kill_along_the_road_test.py SCENARIO_BINARY

It signs a new player in, kills the game as if the sign-in's line had not been answered yet, and checks the data
with nothing confirmed.
"""

import os
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import game_processes as played  # noqa: E402
import kill_along_the_road as road  # noqa: E402


def main():
    binary = os.path.abspath(sys.argv[1])
    os.chdir(played.SCENARIOS)
    with tempfile.TemporaryDirectory(prefix="velkor-kill-test-") as work:
        data = os.path.join(work, "data")
        with open(os.path.join(work, "game.log"), "w") as log:
            game = played.game(binary, data, log)
            for line in played.steps("sign_in.scenario"):
                if game.play(line) != "ok":
                    print(f"the sign-in failed at '{line}'")
                    return 1
            game.kill()
            faults = road.check_after_kill(binary, data, {}, log)
    print("; ".join(faults) or "a signed-in game passes when nothing was confirmed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
