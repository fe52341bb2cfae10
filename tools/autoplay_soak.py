#!/usr/bin/env python3
"""Plays the automatic player's runs back to back in one process for a stretch of game time
(by default two hours, with the asan build) and checks that no sanitizer spoke and that memory
stayed flat: the peak resident size after the last run within 10% of that after the warm-up
runs (by default the first two).

The address sanitizer keeps freed memory in a quarantine (256 MB unless told otherwise) to catch
late uses; filling it over the first runs looks like a leak to a comparison with run 1. So the
game is run with the quarantine bounded (ASAN_OPTIONS quarantine_size_mb, 32 unless the caller's
ASAN_OPTIONS sets it) and measured only once the warm-up has filled it: what still grows is a leak.

  tools/autoplay_soak.py [--game build/asan/wraithmoor] [--seconds 7200] [--mode Practice] [--seed 1]
                         [--warmup 2]
"""
import argparse
import os
import re
import subprocess
import sys

SANITIZER = re.compile(r"(ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|WARNING: ThreadSanitizer)")
MEMORY = re.compile(r"autoplay-memory: run=(\d+) rss_kb=(\d+) peak_kb=(\d+)")
QUARANTINE_MB = 32
GROWTH_LIMIT = 0.10


def judge(memory, warmup):
    """(ok, line): the peak after the last run against the peak after the warm-up runs."""
    if len(memory) <= warmup:
        return False, f"only {len(memory)} runs: more than the {warmup} warm-up runs are needed to judge memory"
    base, last = memory[warmup - 1] if warmup > 0 else memory[0], memory[-1]
    growth = last[2] / base[2] - 1
    line = (f"peak after run {base[0]} (warm-up): {base[2] / 1024:.1f} MB, after run {last[0]}: {last[2] / 1024:.1f} MB "
            f"({growth * 100:+.1f}%, limit +{GROWTH_LIMIT * 100:.0f}%)")
    return growth <= GROWTH_LIMIT, line


def sanitizer_env():
    env = dict(os.environ)
    options = env.get("ASAN_OPTIONS", "")
    if "quarantine_size_mb" not in options:
        options = ":".join(o for o in (options, f"quarantine_size_mb={QUARANTINE_MB}") if o)
    env["ASAN_OPTIONS"] = options
    return env


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(here, "..", "build", "asan", "wraithmoor"))
    ap.add_argument("--seconds", type=float, default=7200, help="game time to play")
    ap.add_argument("--mode", default="Practice")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--log", help="file for the game's whole output")
    ap.add_argument("--warmup", type=int, default=2, help="runs before memory is measured")
    a = ap.parse_args()
    cmd = [a.game, "--headless", "--autoplay", "--autoplay-mode", a.mode, "--seed", str(a.seed),
           "--autoplay-soak", str(a.seconds)]
    done = subprocess.run(cmd, capture_output=True, text=True, env=sanitizer_env())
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
    flat, line = judge(memory, a.warmup)
    print(line)
    ok = done.returncode == 0 and not findings and flat
    print(f"exit status {done.returncode}; sanitizer reports: {len(findings)}")
    for f in findings[:10]:
        print("  " + f)
    print("soak: " + ("passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
