#!/usr/bin/env python3
"""Plays the automatic player's runs back to back in one process for a stretch of game time
(by default two hours, with the asan build) and checks that no sanitizer spoke and that memory
stayed flat: the peak resident size after the last run within 10% of that after the first.

  tools/autoplay_soak.py [--game build/asan/wraithmoor] [--seconds 7200] [--mode Practice] [--seed 1]
"""
import argparse
import os
import re
import subprocess
import sys

SANITIZER = re.compile(r"(ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|WARNING: ThreadSanitizer)")
MEMORY = re.compile(r"autoplay-memory: run=(\d+) rss_kb=(\d+) peak_kb=(\d+)")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(here, "..", "build", "asan", "wraithmoor"))
    ap.add_argument("--seconds", type=float, default=7200, help="game time to play")
    ap.add_argument("--mode", default="Practice")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--log", help="file for the game's whole output")
    a = ap.parse_args()
    cmd = [a.game, "--headless", "--autoplay", "--autoplay-mode", a.mode, "--seed", str(a.seed),
           "--autoplay-soak", str(a.seconds)]
    done = subprocess.run(cmd, capture_output=True, text=True)
    out = done.stdout + done.stderr
    if a.log:
        with open(a.log, "w") as f:
            f.write(out)
    reports = [l for l in done.stdout.splitlines() if l.startswith("autoplay:")]
    memory = [tuple(map(int, m.groups())) for m in MEMORY.finditer(done.stdout)]
    findings = [l for l in out.splitlines() if SANITIZER.search(l)]
    print(f"{'run':>4} {'outcome':<10} {'play time':>10} {'rss MB':>8} {'peak MB':>8}")
    for report, (run, rss, peak) in zip(reports, memory):
        outcome = re.search(r"outcome=(\S+)", report).group(1)
        play = re.search(r"play_time=(\S+)", report).group(1)
        print(f"{run:>4} {outcome:<10} {play:>10} {rss / 1024:>8.1f} {peak / 1024:>8.1f}")
    ok = done.returncode == 0 and not findings and len(memory) >= 2
    if memory:
        growth = memory[-1][2] / memory[0][2] - 1
        print(f"peak after run 1: {memory[0][2] / 1024:.1f} MB, after run {memory[-1][0]}: {memory[-1][2] / 1024:.1f} MB "
              f"({growth * 100:+.1f}%, limit +10%)")
        ok = ok and growth <= 0.10
    print(f"exit status {done.returncode}; sanitizer reports: {len(findings)}")
    for f in findings[:10]:
        print("  " + f)
    print("soak: " + ("passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
