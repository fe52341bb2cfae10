#!/usr/bin/env python3
"""Records the automatic player's runs and replays each recording in a fresh data folder:
every replay must end as recorded (the same frames, deaths, ending and score in the log) and
leave the same save file, byte for byte, or none where the run left none (a run that ends in a
game over or the ending writes no save).

  tools/autoplay_replays.py [--runs 20] [--modes Practice,Easy] [--first-seed 1] [--jobs 4] [--keep DIR]
"""
import argparse
import concurrent.futures
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

SAVE = os.path.join("Wraithmoor", "Data", "SavedGame", "Gamedata.json")
# Log lines that say how a run went; a replay must log the same ones.
ENDS = ("Run ended after", "The player is dead", "A life point is used", "Game over", "Cutscene: the ending video",
        "Report score")


def ends(log):
    return [l.split("] ", 2)[-1] for l in log.splitlines() if any(e in l for e in ENDS)]


def check(game, mode, seed, root):
    work = os.path.join(root, f"{mode}-{seed}")
    os.makedirs(work, exist_ok=True)
    rec, a, b = os.path.join(work, "run.rec"), os.path.join(work, "recorded"), os.path.join(work, "replayed")
    live = subprocess.run([game, "--headless", "--autoplay", "--autoplay-mode", mode, "--seed", str(seed),
                           "--data-dir", a, "--record", rec], capture_output=True, text=True)
    line = next((l for l in live.stdout.splitlines() if l.startswith("autoplay:")), "")
    outcome = line.split()[1].split("=")[1] if line else "no report"
    replay = subprocess.run([game, "--headless", "--data-dir", b, "--replay", rec], capture_output=True, text=True)
    sa, sb = os.path.join(a, SAVE), os.path.join(b, SAVE)
    if live.returncode != 0:
        verdict = f"recording exited {live.returncode}"
    elif replay.returncode != 0:
        verdict = f"replay exited {replay.returncode}: " + (replay.stderr.strip().splitlines() or ["?"])[-1][-160:]
    elif ends(live.stderr) != ends(replay.stderr):
        verdict = "ends differently"
    elif os.path.exists(sa) != os.path.exists(sb):
        verdict = "a save on one side only"
    elif os.path.exists(sa) and not filecmp.cmp(sa, sb, shallow=False):
        verdict = "saves differ"
    else:
        verdict = "identical"
    return mode, seed, outcome, os.path.getsize(rec) if os.path.exists(rec) else 0, verdict


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=20)
    ap.add_argument("--modes", default="Practice,Easy")
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--game", default=os.environ.get("WM_GAME", os.path.join(here, "..", "build", "release", "wraithmoor")))
    ap.add_argument("--keep", help="folder to keep the recordings and data folders in")
    a = ap.parse_args()
    modes = [m for m in a.modes.split(",") if m]
    runs = [(modes[i % len(modes)], a.first_seed + i) for i in range(a.runs)]
    root = a.keep or tempfile.mkdtemp(prefix="wm_replays_")
    with concurrent.futures.ThreadPoolExecutor(max(1, a.jobs)) as pool:
        results = list(pool.map(lambda ms: check(a.game, ms[0], ms[1], root), runs))
    print(f"{'mode':<9} {'seed':>5} {'outcome':<10} {'recording':>10}  replay")
    for mode, seed, outcome, size, verdict in results:
        print(f"{mode:<9} {seed:>5} {outcome:<10} {size / 1024:>8.0f}KB  {verdict}")
    same = sum(r[4] == "identical" for r in results)
    print(f"{same}/{len(results)} replays ended as recorded, with identical saves")
    if not a.keep:
        shutil.rmtree(root, ignore_errors=True)
    return 0 if same == len(results) else 1


if __name__ == "__main__":
    sys.exit(main())
