#!/usr/bin/env python3
"""A game killed with SIGKILL in a quick game leaves it once the game server's time-out has passed.

    kill_a_game_in_play_test.py SCENARIO_BINARY [rooms]

Two games share one velkor-services, whose servers here let a silent game keep its place for a few seconds instead of
their shipped time; both take the highway by quick join and see each other. One is killed, as a phone may kill it; the
other must show one player and one car, its own, once the time-out has passed since the killed game's last word, and
at most a second after it. With "rooms" they play on the room service, and the killed game is the room's master: the
other becomes master within the same time.
"""

import os
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import game_processes as played  # noqa: E402

TIMEOUT_SECONDS = 5
# The room service's quick join: the first finds no room and starts one, of which it is master.
ROOM_QUICK_JOIN = ["wait view HomeView", "tap Start", "tap Start", "wait view GameModeSelectionView",
                   'tap "Quick Multiplayer"', "wait view MapSelectionView", "tap HighwayDefault",
                   "wait gone SceneLoaderView", "wait probe car.driven"]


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
    on_rooms = sys.argv[2:] == ["rooms"]
    probes = "rooms" if on_rooms else "online"
    os.chdir(played.SCENARIOS)
    with tempfile.TemporaryDirectory(prefix="velkor-kill-in-play-") as work:
        logs = played.open_logs(work, ("services", "A", "B"))
        options = ["--game-timeout", str(TIMEOUT_SECONDS), *played.DRIVER_TITLES]
        if on_rooms:
            options += ["--title", 'RemoteSettings={"gameSettings": {"canUseRelay": true}}']
        services = played.Services(binary, work, logs["services"], *options)
        games = {}
        fault = None
        try:
            if not services.url:
                fault = f"the services did not start: {services.said}"
                return 1
            for name in ("A", "B"):
                games[name] = played.game(binary, os.path.join(work, name), logs[name], services.url)
            signed_in = played.steps("sign_in.scenario") + ["wait gone SceneLoaderView", "play career Drifter"]
            if on_rooms:
                signed_in.append("wait probe rooms.connected")
            for line in signed_in:
                fault = fault or play(games, line)
            # One after the other, so that both land in the same game.
            for name in ("A", "B"):
                for line in ROOM_QUICK_JOIN if on_rooms else played.steps("quick_join.scenario"):
                    fault = fault or play({name: games[name]}, line)
            for line in (f"wait probe {probes}.players == 2", f"wait probe {probes}.cars == 2"):
                fault = fault or play(games, line)
            if on_rooms:
                fault = fault or play({"A": games["A"]}, "expect rooms.is_master == true")
            if fault:
                return 1

            killed, watcher = ("A", "B") if on_rooms else ("B", "A")
            killed_at = time.monotonic()
            games.pop(killed).kill()
            fault = play(games, f"wait probe {probes}.players == 1") or play(games, f"wait probe {probes}.cars == 1")
            seconds = time.monotonic() - killed_at
            if on_rooms:
                fault = fault or play(games, "expect rooms.is_master == true")
            if fault:
                return 1
            # The killed game's last word came a little before the kill.
            seen = (f"{watcher} saw {killed}'s game leave {seconds:.2f} s after the kill, "
                    f"for a time-out of {TIMEOUT_SECONDS} s")
            if not TIMEOUT_SECONDS - 0.5 <= seconds <= TIMEOUT_SECONDS + 1:
                fault = seen
                return 1
            print(seen)
            return 0
        finally:
            played.shut_down(services, games.values(), logs)
            if fault:
                played.print_fault(fault, work, (("A", "A.log"), ("B", "B.log"),
                                                 ("the services", "services/services/services.log")))


if __name__ == "__main__":
    sys.exit(main())
