#!/usr/bin/env python3
"""A game killed with SIGKILL in a quick game leaves it once the game server's time-out has passed.

    kill_a_game_in_play_test.py SCENARIO_BINARY

Two games share one velkor-services, whose game server here lets a silent game keep its place for a few seconds
instead of its shipped time; both take the highway by quick join and see each other. B is killed, as a phone may kill
it; A must show one player and one car, its own, once the time-out has passed since B's last word, and at most a
second after it.
"""

import os
import select
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENARIOS = os.path.join(ROOT, "tests", "scenarios")
TIMEOUT_SECONDS = 5
# As the scenario driver starts its services: no tutorial, no calendar opening by itself.
TITLE_PATCHES = [
    'RemoteSettings={"gameSettings": {"disableTutorial": true}}',
    'RemoteSettings={"gameSettings": {"disableLoginRewardsOnArrival": true}}',
]


def expand(name):
    """The lines of a script of steps, comments and blank lines left out."""
    with open(os.path.join(SCENARIOS, "steps", name), encoding="utf-8") as script:
        return [line.strip() for line in script if line.strip() and not line.strip().startswith("#")]


class Process:
    def __init__(self, arguments, log):
        self.process = subprocess.Popen(
            arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True, bufsize=1
        )

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def read(self, timeout):
        """The next line of output, or None when none came in time or the process has gone."""
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        if not ready:
            return None
        line = self.process.stdout.readline()
        return line.strip() if line else None

    def answer(self, timeout=120):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            line = self.read(max(0.1, deadline - time.monotonic()))
            if line is None:
                if self.process.poll() is not None:
                    return None
                continue
            if line == "ok" or line.startswith("failed:"):
                return line
        return None

    def kill(self):
        if self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGKILL)
        self.process.wait()


def play(games, line):
    """Sends the line to each game at once; the first fault, or None."""
    print(f"{','.join(games)}: {line}", flush=True)
    for game in games.values():
        game.send(line)
    for name, game in games.items():
        answer = game.answer()
        if answer != "ok":
            return f"{name}: {line}: {answer or 'no answer'}"
    return None


def main():
    binary = os.path.abspath(sys.argv[1])
    services_binary = os.path.join(os.path.dirname(binary), "velkor-services")
    os.chdir(SCENARIOS)
    with tempfile.TemporaryDirectory(prefix="velkor-kill-in-play-") as work:
        logs = {name: open(os.path.join(work, f"{name}.log"), "w") for name in ("services", "A", "B")}
        arguments = [services_binary, "--data", os.path.join(work, "services"), "--port", "0"]
        arguments += ["--game-timeout", str(TIMEOUT_SECONDS)]
        for patch in TITLE_PATCHES:
            arguments += ["--title", patch]
        services = Process(arguments, logs["services"])
        games = {}
        fault = None
        try:
            listening = services.read(60)
            if not listening or not listening.startswith("Listening on "):
                fault = f"the services did not start: {listening}"
                return 1
            url = listening[len("Listening on "):]
            for name in ("A", "B"):
                games[name] = Process(
                    [binary, "--services", url, "--data", os.path.join(work, name), "--language", "en",
                     "--keep-playing", "--verbose", "-"],
                    logs[name],
                )
            for line in expand("sign_in.scenario") + ["wait gone SceneLoaderView", "play career Drifter"]:
                fault = fault or play(games, line)
            # One after the other, so that both land in the same game.
            for name in ("A", "B"):
                for line in expand("quick_join.scenario"):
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
            for game in games.values():
                game.kill()
            services.process.send_signal(signal.SIGTERM)
            try:
                services.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                services.kill()
            for log in logs.values():
                log.close()
            if fault:
                print(fault)
                for name, path in (("A", "A.log"), ("B", "B.log"), ("the services", "services/services/services.log")):
                    if not os.path.exists(os.path.join(work, path)):
                        continue
                    with open(os.path.join(work, path), errors="replace") as log:
                        print(f"--- the end of {name}'s log")
                        print("".join(log.readlines()[-40:]))


if __name__ == "__main__":
    sys.exit(main())
