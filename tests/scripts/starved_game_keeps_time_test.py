#!/usr/bin/env python3
"""A game against outside services keeps its time with real time however little of the processor it gets.

    starved_game_keeps_time_test.py SCENARIO_BINARY

Games that meet online must agree on when things happen. A phone under load plays fewer and longer frames, each as long
as the time since the last; so must the game that a script plays in real time. Here the game is stopped for a quarter
of a second in every three tenths, as a starved process is, while it waits four seconds: the wait must end about four
real seconds later, and the game's own clock must have moved as far as real time did.
"""

import os
import signal
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import game_processes as played  # noqa: E402

STOPPED_SECONDS = 0.25
RUNNING_SECONDS = 0.05
WAIT_SECONDS = 4
# The frame that the wait ends on, and the answer's way back on a busy machine, come on top of the wait; a game stepped
# by frames of a sixtieth of a second would take about four times as long.
LATE_SECONDS = 3


def starve(pid, until):
    """Stops and continues the process in turns, as a machine that gives it little time would."""
    while not until.is_set():
        os.kill(pid, signal.SIGSTOP)
        time.sleep(STOPPED_SECONDS)
        os.kill(pid, signal.SIGCONT)
        time.sleep(RUNNING_SECONDS)


def main():
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="velkor-starved-") as work:
        logs = played.open_logs(work, ("services", "game"))
        services = played.Services(binary, work, logs["services"])
        games = []
        fault = None
        try:
            if not services.url:
                fault = f"the services did not start: {services.said}"
                return 1
            game = played.game(binary, os.path.join(work, "game"), logs["game"], services.url)
            games.append(game)
            answer = game.play("wait view LoginView", timeout=180)
            if answer != "ok":
                fault = f"the game did not start: {answer}"
                return 1

            before = game.game_time()
            done = threading.Event()
            starver = threading.Thread(target=starve, args=(game.process.pid, done))
            started = time.monotonic()
            starver.start()
            try:
                answer = game.play(f"wait {WAIT_SECONDS}", timeout=120)
                lasted = time.monotonic() - started
            finally:
                done.set()
                starver.join()
                os.kill(game.process.pid, signal.SIGCONT)
            moved = game.game_time() - before
            print(f"starved, a wait of {WAIT_SECONDS} s lasted {lasted:.2f} s and moved the game's clock {moved:.2f} s")
            if answer != "ok":
                fault = f"the wait failed: {answer}"
                return 1
            if not WAIT_SECONDS <= lasted <= WAIT_SECONDS + LATE_SECONDS:
                fault = f"the wait lasted {lasted:.2f} s of real time"
                return 1
            if not WAIT_SECONDS <= moved <= WAIT_SECONDS + LATE_SECONDS:
                fault = f"the game's clock moved {moved:.2f} s"
                return 1
            return 0
        finally:
            played.shut_down(services, games, logs)
            if fault:
                played.print_fault(fault, work, (("the game", "game.log"),))


if __name__ == "__main__":
    sys.exit(main())
