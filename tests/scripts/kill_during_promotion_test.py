#!/usr/bin/env python3
"""A promotion's wait survives the game, and the services inside it, being killed with SIGKILL, and its cut is charged
once however the kill falls.

    kill_during_promotion_test.py SCENARIO_BINARY

A drifter with the experience asks for promotion and the game is killed; started again, the wait still counts down.
The wait is cut and the game killed as soon as the cut is answered; started again, the Keys were taken once, and the
wait ends in the next rank.
"""

import os
import sys
import tempfile

import game_runs as runs
from game_runs import played

OPEN_CAREER = ["wait view HomeView", "wait gone SceneLoaderView", "tap Career", "wait view CareerProgressView"]


def main():
    binary = os.path.abspath(sys.argv[1])
    os.chdir(played.SCENARIOS)
    with tempfile.TemporaryDirectory(prefix="velkor-promotion-kill-") as work:
        data = os.path.join(work, "data")
        with open(os.path.join(work, "game.log"), "w") as log:
            steps = [
                (played.steps("sign_in.scenario")
                 + played.steps("choose_drifter.scenario")
                 + ["server statistic DrifterXp 260", "restart"] + OPEN_CAREER
                 + ["wait shown Promote", "tap Promote", "wait shown PromotionTimer"]),
                OPEN_CAREER + ["wait shown PromotionTimer", "expect keys == 60", "tap Cut", "wait probe keys == 59"],
                OPEN_CAREER + ["wait shown PromotionTimer", "expect keys == 59", "clock +3m", "wait view RankUpView",
                               "expect career.rank == 2", "expect keys == 59"],
            ]
            for number, lines in enumerate(steps):
                game = runs.start(binary, data, log)
                fault = runs.play(game, lines)
                game.kill()
                if fault:
                    print(f"part {number + 1} failed at {fault}")
                    return 1
    print("the promotion's wait outlived two kills and its cut was charged once")
    return 0


if __name__ == "__main__":
    sys.exit(main())
