#!/usr/bin/env python3
"""Runs the automatic player on N seeds per mode (at most --jobs games at once) and prints a
table: the runs finished, ended in a game over and stuck, the median and 95th-percentile play
time, the median and total deaths, and the deaths that came while the player stood still with
cover out of the boss's sight in reach (the report's still_deaths). Every run's report line
goes to --lines when given.

  tools/autoplay_figures.py --seeds 10 [--modes Practice,Easy] [--first-seed 1] [--jobs 4]
"""
import argparse
import concurrent.futures
import os
import re
import statistics
import subprocess
import sys

MODES = ["Practice", "Easy", "Normal", "Hard", "Extreme"]
FIELD = re.compile(r'(\w+)=("[^"]*"|\S+)')


def play(game, mode, seed, timeout):
    cmd = [game, "--headless", "--autoplay", "--autoplay-mode", mode, "--seed", str(seed)]
    try:
        done = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return {"outcome": "timeout", "seed": str(seed), "mode": mode, "status": "timeout"}
    lines = [l for l in done.stdout.splitlines() if l.startswith("autoplay:")]
    report = {k: v.strip('"') for k, v in FIELD.findall(lines[-1])} if lines else {"outcome": "no-report"}
    report.update(seed=str(seed), mode=mode, status=str(done.returncode), line=lines[-1] if lines else "")
    if done.returncode != 0:
        report["outcome"] = "crash"
    return report


def percentile(values, p):
    if not values:
        return float("nan")
    values = sorted(values)
    return values[min(len(values) - 1, max(0, int(round(p / 100 * len(values) + 0.5)) - 1))]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--modes", default=",".join(MODES))
    ap.add_argument("--jobs", type=int, default=4, help="games at once")
    ap.add_argument("--game", default=os.environ.get("WM_GAME", os.path.join(here, "..", "build", "debug", "wraithmoor")))
    ap.add_argument("--timeout", type=float, default=900, help="wall seconds a run may take")
    ap.add_argument("--lines", help="file for every run's report line")
    a = ap.parse_args()
    modes = [m for m in a.modes.split(",") if m]
    for m in modes:
        if m not in MODES:
            sys.exit(f"autoplay_figures: unknown mode '{m}' (one of {', '.join(MODES)})")
    jobs = max(1, a.jobs)
    runs = [(m, s) for m in modes for s in range(a.first_seed, a.first_seed + a.seeds)]
    results = []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for r in pool.map(lambda ms: play(a.game, ms[0], ms[1], a.timeout), runs):
            results.append(r)
            print(f"{r['mode']:>8} seed {r['seed']:>4}: {r['outcome']}", file=sys.stderr, flush=True)
    if a.lines:
        with open(a.lines, "w") as f:
            for r in results:
                f.write((r.get("line") or f"autoplay: outcome={r['outcome']} seed={r['seed']} mode={r['mode']}") + "\n")

    print(f"{'mode':<9} {'runs':>4} {'finished':>9} {'game over':>9} {'stuck':>6} {'median time':>12} {'p95 time':>9} "
          f"{'median deaths':>14} {'deaths':>7} {'still deaths':>13} {'other':>6}")
    for m in modes:
        rs = [r for r in results if r["mode"] == m]
        times = [float(r["play_time"].rstrip("s")) for r in rs if "play_time" in r]
        deaths = [int(r["deaths"]) for r in rs if "deaths" in r]
        fin = sum(r["outcome"] == "finished" for r in rs)
        over = sum(r["outcome"] == "game_over" for r in rs)
        still = sum(int(r.get("still_deaths", 0)) for r in rs)
        stuck = sum(r["outcome"] == "stuck" for r in rs)
        other = sum(r["outcome"] not in ("finished", "game_over", "stuck") for r in rs)
        med = statistics.median(times) if times else float("nan")
        mdeaths = statistics.median(deaths) if deaths else float("nan")
        print(f"{m:<9} {len(rs):>4} {fin:>4}/{len(rs):<4} {over:>9} {stuck:>6} {med:>11.0f}s {percentile(times, 95):>8.0f}s "
              f"{mdeaths:>14} {sum(deaths):>7} {still:>13} {other:>6}")
    return 1 if any(r["outcome"] in ("crash", "no-report", "timeout") for r in results) else 0


if __name__ == "__main__":
    sys.exit(main())
