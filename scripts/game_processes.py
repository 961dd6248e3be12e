"""The game and velkor-services as processes of their own, played line by line as a script or a test plays them.

The scenario binary reads one line of a script at a time on its standard input and answers it with "ok" or
"failed: ..." once the line is done; a line such as "dump" prints a line of JSON before its answer. What either
program writes to standard error goes to a log file.
"""

import json
import os
import queue
import resource
import signal
import subprocess
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENARIOS = os.path.join(ROOT, "tests", "scenarios")
# How long a line may take before it counts as not answered, in seconds.
ANSWER_SECONDS = 240
# The options of the services that the scenario driver starts: no tutorial, no calendar opening by itself.
DRIVER_TITLES = [
    "--title", 'RemoteSettings={"gameSettings": {"disableTutorial": true}}',
    "--title", 'RemoteSettings={"gameSettings": {"disableLoginRewardsOnArrival": true}}',
]


def expand(path):
    """The lines of a script with its includes in place, comments and blank lines left out."""
    lines = []
    folder = os.path.dirname(path)
    with open(path, encoding="utf-8") as script:
        for raw in script:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("include "):
                lines += expand(os.path.join(folder, line.split(None, 1)[1]))
            else:
                lines.append(line)
    return lines


def steps(name):
    """The lines of one of the scenarios' shared steps, such as "sign_in.scenario"."""
    return expand(os.path.join(SCENARIOS, "steps", name))


class Process:
    """A program fed lines on its standard input, its standard error in the log."""

    def __init__(self, arguments, log, files=None):
        """With `files`, it may have no more than that many files open at once, however it raises its limit."""
        limited = (lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (files, files))) if files else None
        self.process = subprocess.Popen(
            arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True, bufsize=1,
            preexec_fn=limited
        )
        # A reader of its own, since a line of JSON and the answer after it may come in one read, and waiting on the
        # pipe would then miss the answer that the read left in its buffer.
        self.lines = queue.Queue()
        self.closed = False
        threading.Thread(target=self.hear, daemon=True).start()

    def hear(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())
        self.lines.put(None)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def read(self, timeout):
        """The next line of output, or None when none came in time or the output has ended."""
        if self.closed:
            return None
        try:
            line = self.lines.get(timeout=timeout)
        except queue.Empty:
            return None
        self.closed = line is None
        return line

    def answer(self, timeout=ANSWER_SECONDS):
        """The answer to the line last sent, or None when none came in time or the process has gone. The last line of
        JSON printed before it is kept in `printed`."""
        self.printed = None
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            line = self.read(max(0.1, deadline - time.monotonic()))
            if line is None:
                if self.closed or self.process.poll() is not None:
                    return None
                continue
            if line.startswith("{"):
                try:
                    self.printed = json.loads(line)
                except ValueError:
                    pass  # a line of the log that only looks like JSON
            elif line == "ok" or line.startswith("failed:"):
                return line
        return None

    def play(self, line, timeout=ANSWER_SECONDS):
        """Sends one line and returns its answer, or None."""
        self.send(line)
        return self.answer(timeout)

    def game_time(self):
        """The game's own seconds, read from the probes of a dump."""
        answer = self.play("dump")
        if answer != "ok" or not self.printed:
            raise RuntimeError(f"dump was not answered: {answer}")
        return self.printed["probes"]["time"]

    def kill(self):
        if self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGKILL)
        self.process.wait()


def game(binary, data, log, services=None):
    """The scenario binary in English on the data folder; with the URL of services, online against them, its log in
    the log file."""
    online = ["--services", services] if services else []
    arguments = [binary, *online, "--data", data, "--language", "en"]
    if services:
        arguments += ["--keep-playing", "--verbose"]
    return Process(arguments + ["-"], log)


class Services(Process):
    """The velkor-services that stands beside the scenario binary, on a port of its choosing, its data in
    WORK/services. `url` is where it listens, or None when it did not say so in time; then `said` is what it did say."""

    def __init__(self, scenario_binary, work, log, *options, files=None):
        binary = os.path.join(os.path.dirname(scenario_binary), "velkor-services")
        super().__init__([binary, "--data", os.path.join(work, "services"), "--port", "0", *options], log, files)
        self.said = self.read(60)
        listening = self.said and self.said.startswith("Listening on ")
        self.url = self.said[len("Listening on "):] if listening else None

    def stop(self):
        """Asks it to stop as a host does, and kills it if it has not within 30 seconds."""
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.kill()


def open_logs(work, names):
    """A log file in the work folder for each name, NAME.log."""
    return {name: open(os.path.join(work, f"{name}.log"), "w") for name in names}


def shut_down(services, games, logs):
    """Kills the games, stops the services and closes the logs, whatever became of the play."""
    for played in games:
        played.kill()
    services.stop()
    for log in logs.values():
        log.close()


def print_fault(fault, work, ends):
    """Prints the fault and the last lines of each log of `ends`, pairs of a name and a path in the work folder."""
    print(fault)
    for name, path in ends:
        if not os.path.exists(os.path.join(work, path)):
            continue
        with open(os.path.join(work, path), errors="replace") as log:
            print(f"--- the end of {name}'s log")
            print("".join(log.readlines()[-40:]))
