#!/usr/bin/env python3
"""The balance report of a sweep: rounds.csv, survival curves and a table in report.html.

    tools/balance_report.py --rows ROWS --out DIR --seconds S [--expected N] [--wall SECONDS]

ROWS holds the workers' rows (no header; a round played twice keeps its last row). Survival is
estimated with Kaplan-Meier: a round the player lived through is censored at its end, not counted
as a death then. Median and quartiles are the times at which the share still alive falls to 1/2,
3/4 and 1/4; "not reached" when it stays above.
"""
import argparse
import csv
import html
import json
import os
import sys

COLUMNS = ["level", "monster", "autopilot", "seed", "survived_seconds", "died", "strikes", "chases", "escapes"]
LEVELS = ["Map3", "BackDoor", "OldSchool"]


def read_rows(path):
    """Rows by (level, monster, autopilot, seed), the last of each kept; bad lines are reported."""
    rounds = {}
    bad = 0
    if not os.path.exists(path):
        return [], 0
    with open(path, newline="", encoding="utf-8") as fh:
        for fields in csv.reader(fh):
            if len(fields) != len(COLUMNS):
                bad += 1
                continue
            try:
                row = dict(zip(COLUMNS, fields))
                row["monster"] = int(row["monster"])
                row["seed"] = int(row["seed"])
                row["survived_seconds"] = float(row["survived_seconds"])
                for name in ("died", "strikes", "chases", "escapes"):
                    row[name] = int(row[name])
            except ValueError:
                bad += 1
                continue
            rounds[(row["level"], row["monster"], row["autopilot"], row["seed"])] = row
    order = sorted(rounds, key=lambda k: (LEVELS.index(k[0]) if k[0] in LEVELS else 99, k[0], k[1], k[2], k[3]))
    return [rounds[k] for k in order], bad


def kaplan_meier(rows):
    """Steps (time, share alive) of the survival curve, starting at (0, 1)."""
    times = sorted({r["survived_seconds"] for r in rows if r["died"]})
    steps = [(0.0, 1.0)]
    share = 1.0
    for t in times:
        at_risk = sum(1 for r in rows if r["survived_seconds"] >= t)
        deaths = sum(1 for r in rows if r["died"] and r["survived_seconds"] == t)
        if at_risk:
            share *= 1.0 - deaths / at_risk
        steps.append((t, share))
    return steps


def quantile_time(steps, share):
    """First time the curve falls to `share` or below; None when it never does."""
    for t, s in steps:
        if s <= share + 1e-12:
            return t
    return None


def summarise(rows):
    steps = kaplan_meier(rows)
    deaths = sum(r["died"] for r in rows)
    strikes = sum(r["strikes"] for r in rows if r["died"])  # what a death took; a survivor's strikes took none
    chases = sum(r["chases"] for r in rows)
    escapes = sum(r["escapes"] for r in rows)
    return {
        "rounds": len(rows),
        "deaths": deaths,
        "q1": quantile_time(steps, 0.75),
        "median": quantile_time(steps, 0.5),
        "q3": quantile_time(steps, 0.25),
        "strikes_per_death": strikes / deaths if deaths else None,
        "strikes": strikes,
        "escapes_per_chase": escapes / chases if chases else None,
        "chases": chases,
        "steps": steps,
    }


def group(rows, key):
    groups = {}
    for r in rows:
        groups.setdefault(r[key], []).append(r)
    return groups


# Monster index -> name, from the tuning's bots.json when the sweep passes it.
MONSTER_NAMES = {}


def shown(key, value):
    name = MONSTER_NAMES.get(str(value)) if key == "monster" else None
    return f"{value} {name}" if name else str(value)


def read_monster_names(path):
    try:
        with open(path, encoding="utf-8") as fh:
            bots = json.load(fh)
        return {str(i): str(b["botName"]) for i, b in enumerate(bots) if isinstance(b, dict) and "botName" in b}
    except (OSError, ValueError, TypeError) as error:
        print(f"balance_report: no monster names from {path}: {error}", file=sys.stderr)
        return {}


def pyplot():
    # Imported when plotting, so the figures' code also loads where matplotlib is missing.
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    return plt


def plot_curves(rows, key, label, seconds, path):
    plt = pyplot()
    pilots = sorted(group(rows, "autopilot"))
    fig, axes = plt.subplots(1, len(pilots), figsize=(5.5 * len(pilots), 4.2), squeeze=False, sharey=True)
    for ax, pilot in zip(axes[0], pilots):
        for name, members in sorted(group([r for r in rows if r["autopilot"] == pilot], key).items()):
            steps = summarise(members)["steps"]
            xs = [t for t, _ in steps] + [seconds]
            ys = [s for _, s in steps] + [steps[-1][1]]
            ax.step(xs, ys, where="post", label=f"{label} {shown(key, name)}".strip())
        ax.set_title(f"autopilot {pilot}")
        ax.set_xlabel("seconds")
        ax.set_xlim(0, seconds)
        ax.set_ylim(0, 1.02)
        ax.grid(alpha=0.3)
        ax.legend(fontsize=7, loc="upper right")  # the curves fall away from that corner
    axes[0][0].set_ylabel("share still alive")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def plot_rates(rows, path):
    plt = pyplot()
    fig, axes = plt.subplots(2, 2, figsize=(11, 6.5))
    for column, key in enumerate(("level", "monster")):
        groups = sorted(group(rows, key).items())
        names = [shown(key, n) for n, _ in groups]
        stats = [summarise(m) for _, m in groups]
        axes[0][column].bar(names, [s["strikes_per_death"] or 0 for s in stats], color="tab:red")
        axes[0][column].set_title(f"strikes per death, by {key}")
        axes[1][column].bar(names, [s["escapes_per_chase"] or 0 for s in stats], color="tab:green")
        axes[1][column].set_title(f"escapes per chase, by {key}")
        axes[1][column].set_ylim(0, 1)
        for row in (0, 1):
            axes[row][column].tick_params(axis="x", labelsize=8, labelrotation=20 if key == "monster" else 0)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def seconds_text(value, seconds):
    return f"{value:.1f}" if value is not None else f"not reached (&gt; {seconds:g})"


def ratio_text(value):
    return f"{value:.2f}" if value is not None else "-"


def table(title, groups, seconds):
    lines = [f"<h3>{html.escape(title)}</h3>", "<table><tr><th></th><th>rounds</th><th>deaths</th><th>Q1 s</th>"
             "<th>median s</th><th>Q3 s</th><th>strikes per death</th><th>escapes per chase</th></tr>"]
    for name, members in groups:
        s = summarise(members)
        lines.append(f"<tr><td>{html.escape(str(name))}</td><td>{s['rounds']}</td><td>{s['deaths']}</td>"
                     f"<td>{seconds_text(s['q1'], seconds)}</td><td>{seconds_text(s['median'], seconds)}</td>"
                     f"<td>{seconds_text(s['q3'], seconds)}</td><td>{ratio_text(s['strikes_per_death'])}</td>"
                     f"<td>{ratio_text(s['escapes_per_chase'])}</td></tr>")
    lines.append("</table>")
    return "\n".join(lines)


def write_report(rows, out, seconds, expected, wall, grid, bad):
    with open(os.path.join(out, "rounds.csv"), "w", newline="", encoding="utf-8") as fh:
        writer = csv.writer(fh, lineterminator="\n")
        writer.writerow(COLUMNS)
        for r in rows:
            writer.writerow([r[c] if c != "survived_seconds" else f"{r[c]:.3f}" for c in COLUMNS])
    pictures = [("survival_by_level.png", "Survival by level"), ("survival_by_monster.png", "Survival by monster"),
                ("rates.png", "Strikes per death and escapes per chase")]
    if rows:
        plot_curves(rows, "level", "", seconds, os.path.join(out, pictures[0][0]))
        plot_curves(rows, "monster", "monster", seconds, os.path.join(out, pictures[1][0]))
        plot_rates(rows, os.path.join(out, pictures[2][0]))
    missing = expected - len(rows) if expected else 0
    parts = ["<!doctype html><html><head><meta charset='utf-8'><title>Facechase balance report</title>",
             "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;margin-bottom:1em}"
             "td,th{border:1px solid #bbb;padding:3px 8px;text-align:right}td:first-child{text-align:left}"
             "img{max-width:100%}</style></head><body>",
             "<h1>Facechase balance report</h1>",
             f"<p>{len(rows)} rounds of {seconds:g} s"
             + (f" in {wall:.1f} s of wall time" if wall is not None else "") + f". Grid: {html.escape(grid)}.</p>"]
    if missing > 0 or bad:
        parts.append(f"<p><b>Incomplete: {max(missing, 0)} round(s) of the grid have no row, {bad} row(s) were "
                     "unreadable.</b></p>")
    parts.append("<p>Survival is the Kaplan-Meier estimate: a round the player lived through counts as alive up to "
                 "its end and is then censored, not counted as a death. A strike is a hit on the player; a chase is "
                 "a nextbot entering its chasing state; an escape is a chase that ended with no strike on the player "
                 "and no death while it lasted (a chase still going at the round's end is neither). Strikes per "
                 "death is the strikes of the rounds that ended in a death over those deaths: what a death took."
                 "</p>")
    if rows:
        for name, title in pictures:
            parts.append(f"<h2>{title}</h2><img src='{name}' alt='{title}'>")
        parts.append("<h2>Figures</h2>")
        parts.append(table("By level", sorted(group(rows, "level").items(),
                                              key=lambda kv: LEVELS.index(kv[0]) if kv[0] in LEVELS else 99), seconds))
        parts.append(table("By monster", [(shown("monster", n), m) for n, m in sorted(group(rows, "monster").items())],
                           seconds))
        parts.append(table("By autopilot", sorted(group(rows, "autopilot").items()), seconds))
        # The autopilots die at very different rates, so the pooled rows above hide a level's or a
        # monster's weight within one autopilot.
        for key in ("level", "monster"):
            pairs = {}
            for r in rows:
                pairs.setdefault((r["autopilot"], r[key]), []).append(r)
            order = sorted(pairs, key=lambda k: (k[0], LEVELS.index(k[1]) if k[1] in LEVELS else k[1]))
            parts.append(table(f"By autopilot and {key}", [(f"{a} {shown(key, n)}", pairs[(a, n)]) for a, n in order],
                               seconds))
    else:
        parts.append("<p>No rounds.</p>")
    parts.append("</body></html>")
    with open(os.path.join(out, "report.html"), "w", encoding="utf-8") as fh:
        fh.write("\n".join(parts) + "\n")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--seconds", type=float, required=True)
    parser.add_argument("--expected", type=int, default=0)
    parser.add_argument("--wall", type=float, default=None)
    parser.add_argument("--grid", default="")
    parser.add_argument("--bots", default=None, help="the tuning's bots.json, for the monsters' names")
    args = parser.parse_args(argv)
    if args.bots:
        MONSTER_NAMES.update(read_monster_names(args.bots))
    rows, bad = read_rows(args.rows)
    write_report(rows, args.out, args.seconds, args.expected, args.wall, args.grid, bad)
    if bad:
        print(f"balance_report: {bad} unreadable row(s) in {args.rows} left out", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
