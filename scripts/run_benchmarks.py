#!/usr/bin/env python3
"""Runs every benchmark of a build once, as briefly as it can: the first case of each, a single time. Fails where one
ends in an error, ends without its report, or outlasts its time, so that a benchmark that no longer runs is seen at
the merge rather than on the day that its figure is wanted. A benchmark's further cases are the same work on more
clients, accounts or rooms, and would take the step many minutes. The figures of such a run mean nothing.

    run_benchmarks.py build/release/bin
"""
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

# In seconds, for one program and its cases.
LONGEST = 300


def first_cases(program, environment):
    """The first case of each benchmark of the program, by name."""
    listed = subprocess.run([program, "--benchmark_list_tests=true"], capture_output=True, text=True, env=environment,
                            timeout=60, check=True)
    cases = {}
    for name in listed.stdout.split():
        cases.setdefault(name.split("/")[0], name)
    return list(cases.values())


def run(program, folder):
    """What went wrong with the program's run, if anything, and how long it took."""
    report = folder / f"{program.name}.json"
    environment = dict(os.environ, VELKOR_BENCHMARK_ONCE="1", SDL_VIDEODRIVER="offscreen")
    cases = first_cases(program, environment)
    if not all(re.fullmatch(r"[A-Za-z0-9_/:]+", case) for case in cases):
        return [f"a name that a filter cannot hold as it is: {cases}"], 0
    start = time.monotonic()
    try:
        # A case without a count of its own runs once.
        ended = subprocess.run([program, "--benchmark_min_time=0", f"--benchmark_filter=^({'|'.join(cases)})$",
                                f"--benchmark_out={report}", "--benchmark_out_format=json"], env=environment,
                               timeout=LONGEST, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    except subprocess.TimeoutExpired:
        return [f"did not end within {LONGEST} s"], time.monotonic() - start
    seconds = time.monotonic() - start
    faults = []
    if ended.returncode != 0:
        faults.append(f"ended with {ended.returncode}: {ended.stderr.strip()[-2000:]}")
    try:
        results = json.loads(report.read_text()).get("benchmarks", [])
    except (OSError, ValueError):
        return faults + ["its report is missing or cut short"], seconds
    for result in results:
        if result.get("error_occurred"):
            faults.append(f"{result['name']}: {result.get('error_message', '')}")
    reported = {result["run_name"] for result in results}
    faults += [f"{case}: no report" for case in cases if case not in reported]
    return faults, seconds


def main(folder):
    programs = sorted(pathlib.Path(folder).glob("*_benchmark"))
    if not programs:
        return f"No benchmarks in {folder}"
    failed = []
    with tempfile.TemporaryDirectory() as reports:
        for program in programs:
            faults, seconds = run(program, pathlib.Path(reports))
            print(f"{program.name}: {'fails' if faults else 'runs'} ({seconds:.0f} s)", flush=True)
            for fault in faults:
                print(f"    {fault}", flush=True)
            if faults:
                failed.append(program.name)
    return f"Benchmarks that do not run to their end: {', '.join(failed)}" if failed else None


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
