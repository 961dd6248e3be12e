#!/usr/bin/env python3
"""A game against outside services keeps its time with real time however little of the processor it gets.

    starved_game_keeps_time_test.py SCENARIO_BINARY

Games that meet online must agree on when things happen. A phone under load plays fewer and longer frames, each as long
as the time since the last; so must the game that a script plays in real time. Here the game is stopped for a quarter
of a second in every three tenths, as a starved process is, while it waits four seconds: the wait must end about four
real seconds later, and the game's own clock must have moved as far as real time did.
"""

import json
import os
import queue
import signal
import subprocess
import sys
import tempfile
import threading
import time

STOPPED_SECONDS = 0.25
RUNNING_SECONDS = 0.05
WAIT_SECONDS = 4
# The frame that the wait ends on, and the answer's way back on a busy machine, come on top of the wait; a game stepped
# by frames of a sixtieth of a second would take about four times as long.
LATE_SECONDS = 3


class Process:
    def __init__(self, arguments, log):
        self.process = subprocess.Popen(
            arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True, bufsize=1
        )
        # A reader of its own, since a line of JSON and the answer after it may come in one read.
        self.lines = queue.Queue()
        threading.Thread(target=self.hear, daemon=True).start()

    def hear(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())
        self.lines.put(None)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def read(self, timeout):
        """The next line of output, or None when none came in time or the process has gone."""
        try:
            return self.lines.get(timeout=timeout)
        except queue.Empty:
            return None

    def play(self, line, timeout=120):
        """Sends the line; its answer, and the last line of JSON printed before it."""
        self.send(line)
        printed = None
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            answer = self.read(max(0.1, deadline - time.monotonic()))
            if answer is None:
                if self.process.poll() is not None:
                    break
                continue
            if answer.startswith("{"):
                printed = json.loads(answer)
            elif answer == "ok" or answer.startswith("failed:"):
                return answer, printed
        return None, printed

    def game_time(self):
        answer, printed = self.play("dump")
        if answer != "ok" or not printed:
            raise RuntimeError(f"dump was not answered: {answer}")
        return printed["probes"]["time"]

    def stop(self):
        if self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGKILL)
        self.process.wait()


def starve(pid, until):
    """Stops and continues the process in turns, as a machine that gives it little time would."""
    while not until.is_set():
        os.kill(pid, signal.SIGSTOP)
        time.sleep(STOPPED_SECONDS)
        os.kill(pid, signal.SIGCONT)
        time.sleep(RUNNING_SECONDS)


def main():
    binary = os.path.abspath(sys.argv[1])
    services_binary = os.path.join(os.path.dirname(binary), "velkor-services")
    with tempfile.TemporaryDirectory(prefix="velkor-starved-") as work:
        logs = {name: open(os.path.join(work, f"{name}.log"), "w") for name in ("services", "game")}
        services = Process([services_binary, "--data", os.path.join(work, "services"), "--port", "0"], logs["services"])
        game = None
        fault = None
        try:
            listening = services.read(60)
            if not listening or not listening.startswith("Listening on "):
                fault = f"the services did not start: {listening}"
                return 1
            url = listening[len("Listening on "):]
            game = Process([binary, "--services", url, "--data", os.path.join(work, "game"), "--language", "en",
                            "--keep-playing", "--verbose", "-"], logs["game"])
            answer, _ = game.play("wait view LoginView", timeout=180)
            if answer != "ok":
                fault = f"the game did not start: {answer}"
                return 1

            before = game.game_time()
            done = threading.Event()
            starver = threading.Thread(target=starve, args=(game.process.pid, done))
            started = time.monotonic()
            starver.start()
            try:
                answer, _ = game.play(f"wait {WAIT_SECONDS}")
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
            if game:
                game.stop()
            services.process.send_signal(signal.SIGTERM)
            try:
                services.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                services.stop()
            for log in logs.values():
                log.close()
            if fault:
                print(fault)
                with open(os.path.join(work, "game.log"), errors="replace") as log:
                    print("--- the end of the game's log")
                    print("".join(log.readlines()[-40:]))


if __name__ == "__main__":
    sys.exit(main())
