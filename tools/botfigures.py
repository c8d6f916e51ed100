#!/usr/bin/env python3
"""Balance figures from headless rounds: survival, patrol ends and the interception moment.

Plays every level for a number of seeds with the idle and the flee autopilot, two rounds each (the
second is a retry: the level loaded again in the same run), and prints per level and autopilot:

- the median survival of round 1 and of the retry (a round without a death counts as its full
  length, shown with a "+" when that is the median);
- the share of patrols that ended by time-out, of those that ended by arrival or time-out;
- the median play time at which the interception clock first passed its threshold, round 1 and
  retry ("-" when it never did).

    tools/botfigures.py [--binary build/release/app/facechase] [--seeds 20] [--seconds 300]
                        [--tuning FILE] [--jobs 4]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

LEVELS = ["Map3", "BackDoor", "OldSchool"]
PILOTS = ["idle", "flee"]
ROUNDS = 2


def play(args, level, pilot, seed, folder):
    trace = os.path.join(folder, f"{level}-{pilot}-{seed}.jsonl")
    command = [args.binary, "--headless", "--scene", level, "--seconds", str(args.seconds), "--seed", str(seed),
               "--autopilot", pilot, "--rounds", str(ROUNDS), "--trace", trace, "--data-dir",
               os.path.join(folder, "data")]
    if args.tuning:
        command += ["--tuning", args.tuning]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    rounds = []
    with open(trace) as f:
        for line in f:
            event = json.loads(line)
            kind = event["type"]
            if kind == "scene_loaded":
                rounds.append({"start": event["t"], "death": None, "interception": None, "arrived": 0,
                               "timeout": 0})
            elif not rounds:
                continue
            elif kind == "player_died" and rounds[-1]["death"] is None:
                rounds[-1]["death"] = event["t"] - rounds[-1]["start"]
            elif kind == "interception" and rounds[-1]["interception"] is None:
                rounds[-1]["interception"] = event["play_time"]
            elif kind == "patrol_end" and event["reason"] in ("arrived", "timeout"):
                rounds[-1][event["reason"]] += 1
    os.remove(trace)
    return level, pilot, rounds


def median_text(values, full):
    if not values:
        return "-"
    m = statistics.median(values)
    return f"{m:.0f}+" if m >= full else f"{m:.1f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/release/app/facechase")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--seconds", type=float, default=300)
    parser.add_argument("--tuning", default="")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder, ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = list(pool.map(lambda job: play(args, *job, folder),
                             [(level, pilot, seed) for level in LEVELS for pilot in PILOTS
                              for seed in range(1, args.seeds + 1)]))
    print("| level | autopilot | survival r1 | survival retry | patrol time-outs | interception r1 | interception retry |")
    print("| --- | --- | --- | --- | --- | --- | --- |")
    for level in LEVELS:
        for pilot in PILOTS:
            mine = [rounds for l, p, rounds in runs if l == level and p == pilot]
            cells = []
            for r in range(ROUNDS):
                cells.append(median_text([rs[r]["death"] if rs[r]["death"] is not None else args.seconds
                                          for rs in mine], args.seconds))
            arrived = sum(rd["arrived"] for rs in mine for rd in rs)
            timeout = sum(rd["timeout"] for rs in mine for rd in rs)
            share = f"{100.0 * timeout / (arrived + timeout):.1f} % of {arrived + timeout}" if arrived + timeout else "-"
            moments = [median_text([rs[r]["interception"] for rs in mine if rs[r]["interception"] is not None],
                                   float("inf")) for r in range(ROUNDS)]
            print(f"| {level} | {pilot} | {cells[0]} | {cells[1]} | {share} | {moments[0]} | {moments[1]} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
