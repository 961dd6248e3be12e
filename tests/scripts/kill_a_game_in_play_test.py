#!/usr/bin/env python3
"""A game killed with SIGKILL in a quick game leaves it once the game server's time-out has passed.

    kill_a_game_in_play_test.py SCENARIO_BINARY

Two games share one velkor-services, whose game server here lets a silent game keep its place for a few seconds
instead of its shipped time; both take the highway by quick join and see each other. B is killed, as a phone may kill
it; A must show one player and one car, its own, once the time-out has passed since B's last word, and at most a
second after it.
"""

import os
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import game_processes as played  # noqa: E402

TIMEOUT_SECONDS = 5
# As the scenario driver starts its services: no tutorial, no calendar opening by itself.
TITLE_PATCHES = [
    'RemoteSettings={"gameSettings": {"disableTutorial": true}}',
    'RemoteSettings={"gameSettings": {"disableLoginRewardsOnArrival": true}}',
]


def play(games, line):
    """Sends the line to each game at once; the first fault, or None."""
    print(f"{','.join(games)}: {line}", flush=True)
    for game in games.values():
        game.send(line)
    for name, game in games.items():
        answer = game.answer(120)
        if answer != "ok":
            return f"{name}: {line}: {answer or 'no answer'}"
    return None


def main():
    binary = os.path.abspath(sys.argv[1])
    os.chdir(played.SCENARIOS)
    with tempfile.TemporaryDirectory(prefix="velkor-kill-in-play-") as work:
        logs = played.open_logs(work, ("services", "A", "B"))
        options = ["--game-timeout", str(TIMEOUT_SECONDS)]
        for patch in TITLE_PATCHES:
            options += ["--title", patch]
        services = played.Services(binary, work, logs["services"], *options)
        games = {}
        fault = None
        try:
            if not services.url:
                fault = f"the services did not start: {services.said}"
                return 1
            for name in ("A", "B"):
                games[name] = played.game(binary, os.path.join(work, name), logs[name], services.url)
            for line in played.steps("sign_in.scenario") + ["wait gone SceneLoaderView", "play career Drifter"]:
                fault = fault or play(games, line)
            # One after the other, so that both land in the same game.
            for name in ("A", "B"):
                for line in played.steps("quick_join.scenario"):
                    fault = fault or play({name: games[name]}, line)
            for line in ("wait probe online.players == 2", "wait probe online.cars == 2"):
                fault = fault or play(games, line)
            if fault:
                return 1

            killed_at = time.monotonic()
            games.pop("B").kill()
            fault = play(games, "wait probe online.players == 1") or play(games, "wait probe online.cars == 1")
            seconds = time.monotonic() - killed_at
            if fault:
                return 1
            # B's last word came a little before the kill.
            if not TIMEOUT_SECONDS - 0.5 <= seconds <= TIMEOUT_SECONDS + 1:
                fault = f"A saw B's game leave {seconds:.2f} s after the kill, for a time-out of {TIMEOUT_SECONDS} s"
                return 1
            print(f"A saw B's game leave {seconds:.2f} s after the kill, for a time-out of {TIMEOUT_SECONDS} s")
            return 0
        finally:
            played.shut_down(services, games.values(), logs)
            if fault:
                played.print_fault(fault, work, (("A", "A.log"), ("B", "B.log"),
                                                 ("the services", "services/services/services.log")))


if __name__ == "__main__":
    sys.exit(main())
