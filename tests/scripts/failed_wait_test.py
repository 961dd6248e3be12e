#!/usr/bin/env python3
"""A wait that fails gives up after its 30 seconds, and moves the game's held clock by a minute at most.

    failed_wait_test.py SCENARIO_BINARY

A condition that never comes must not run the game for hours of its own time under the failing line, which would run
out every timer and countdown that the picture and the log of the failure should show.
"""

import os
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import game_processes as played  # noqa: E402


def main():
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="velkor-failed-wait-") as work:
        with open(os.path.join(work, "game.log"), "w") as log:
            game = played.game(binary, os.path.join(work, "data"), log)
            try:
                if game.play("wait view LoginView") != "ok":
                    print("the game did not start")
                    return 1
                before = game.game_time()
                started = time.monotonic()
                answer = game.play("wait probe time.scale == 7", timeout=180)
                lasted = time.monotonic() - started
                moved = game.game_time() - before
            finally:
                game.kill()
    print(f"the failed wait lasted {lasted:.1f} s and moved the clock {moved:.1f} s: {answer}")
    if not answer or not answer.startswith("failed:") or "timed out" not in answer:
        return 1
    return 0 if 30 <= moved <= 61 and lasted < 90 else 1


if __name__ == "__main__":
    sys.exit(main())
