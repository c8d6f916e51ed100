#!/usr/bin/env python3
"""Plays one headless round and prints its row of the balance sweep (standard library only).

    tools/balance_round.py --binary B --out DIR --seconds S LEVEL MONSTER AUTOPILOT SEED

The row is level, monster, autopilot, seed, survived seconds, died (0 or 1), strikes, chases,
escapes. The round gets its own data folder under DIR/work, removed once the row is made (kept when
the round fails, for a look). A failed round prints its reason on stderr and exits 1, no row.

- strikes: "player_hit" events;
- chases: a nextbot entering "ChasingState" from another state;
- escapes: chases that ended (the nextbot left "ChasingState") with no strike on the player and no
  death while they lasted; a chase still going at the round's end is neither.
"""
import argparse
import csv
import json
import os
import shutil
import subprocess
import sys

COLUMNS = ["level", "monster", "autopilot", "seed", "survived_seconds", "died", "strikes", "chases", "escapes"]
CHASE = "ChasingState"


def read_trace(path, seconds):
    """Returns survived seconds, died, strikes, chases and escapes from a round's trace."""
    start = 0.0
    death = None
    strikes = 0
    chases = 0
    escapes = 0
    open_chases = {}  # nextbot -> strikes seen when its chase began
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            event = json.loads(line)
            kind = event.get("type")
            if kind == "scene_loaded":
                start = float(event["t"])
            elif kind == "player_hit":
                strikes += 1
            elif kind == "player_died" and death is None:
                death = float(event["t"]) - start
                open_chases.clear()  # a death ends every chase, none of them an escape
            elif kind == "bot_state" and death is None:
                bot = event["bot"]
                if event["state"] == CHASE:
                    if bot not in open_chases:
                        chases += 1
                        open_chases[bot] = strikes
                elif bot in open_chases:
                    if open_chases.pop(bot) == strikes:
                        escapes += 1
    if death is None:
        return seconds, 0, strikes, chases, escapes
    return min(death, seconds), 1, strikes, chases, escapes


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--seconds", type=float, required=True)
    parser.add_argument("--tuning", default="")
    parser.add_argument("level")
    parser.add_argument("monster", type=int)
    parser.add_argument("autopilot")
    parser.add_argument("seed", type=int)
    args = parser.parse_args(argv)

    key = f"{args.level}-{args.monster}-{args.autopilot}-{args.seed}"
    folder = os.path.join(args.out, "work", key)
    shutil.rmtree(folder, ignore_errors=True)  # a round cut off by an earlier, interrupted sweep
    os.makedirs(folder)
    trace = os.path.join(folder, "trace.jsonl")
    command = [args.binary, "--headless", "--scene", args.level, "--seconds", f"{args.seconds:g}",
               "--seed", str(args.seed), "--bot", str(args.monster), "--autopilot", args.autopilot,
               "--trace", trace, "--data-dir", os.path.join(folder, "data")]
    if args.tuning:
        command += ["--tuning", args.tuning]
    with open(os.path.join(folder, "stderr.log"), "wb") as log:
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=log)
    if done.returncode != 0:
        print(f"balance_round: {key}: the game exited with {done.returncode}; see {folder}/stderr.log",
              file=sys.stderr)
        return 1
    try:
        summary = json.loads(done.stdout.decode("utf-8").strip().splitlines()[-1])
        seconds = min(float(summary["game_seconds"]), args.seconds)
        survived, died, strikes, chases, escapes = read_trace(trace, seconds)
    except (OSError, ValueError, KeyError, IndexError) as error:
        print(f"balance_round: {key}: unreadable summary or trace ({error}); see {folder}", file=sys.stderr)
        return 1
    row = [args.level, args.monster, args.autopilot, args.seed, f"{survived:.3f}", died, strikes, chases, escapes]
    csv.writer(sys.stdout, lineterminator="\n").writerow(row)
    shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
