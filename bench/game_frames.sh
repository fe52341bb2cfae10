#!/usr/bin/env bash
# CPU of the real game's headless frames, two ways:
#   bench/game_frames.sh [GAME] [RECORDING]
# 1. GamePlay from its start: (CPU of 20400 frames - CPU of 400) / 20000, three times, and the
#    instructions inside World::Frame per frame by callgrind (1600 frames - 600, over 1000).
# 2. With RECORDING (a --record file of a bot run, e.g. from tools/autoplay_replays.py --keep):
#    the replay's CPU per frame from frame 6000 (the house, the story running) to its end,
#    the replay cut at frame 6000 taken away.
# CPU is user + system from /usr/bin/time; run it beside the build it is compared with.
set -euo pipefail
game=${1:-build/release/wraithmoor}
rec=${2:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpu() {  # seconds of CPU of one headless run: FRAMES | replay FILE
  local data; data=$(mktemp -d -p "$tmp")
  if [[ $1 == replay ]]; then
    /usr/bin/time -o "$data.t" -f "%U %S" "$game" --headless --data-dir "$data" --replay "$2" >/dev/null 2>&1 || true
  else
    /usr/bin/time -o "$data.t" -f "%U %S" "$game" --headless --fixed-dt 0.0111 --seed 5 --frames "$1" --scene GamePlay \
      --data-dir "$data" >/dev/null 2>&1
  fi
  awk '{print $1 + $2}' "$data.t"
}
instructions() {
  local data; data=$(mktemp -d -p "$tmp")
  valgrind --tool=callgrind --callgrind-out-file="$data.cg" --collect-atstart=no --toggle-collect='wm::World::Frame(float)' \
    "$game" --headless --fixed-dt 0.0111 --seed 5 --frames "$1" --scene GamePlay --data-dir "$data" >/dev/null 2>&1
  awk '/^(summary|totals):/ {print $2; exit}' "$data.cg"
}
for rep in 1 2 3; do
  a=$(cpu 400); b=$(cpu 20400)
  echo "GamePlay from its start, run $rep: $(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.1f", (b - a) * 1e6 / 20000}') us CPU a frame"
done
if command -v valgrind >/dev/null; then
  a=$(instructions 600); b=$(instructions 1600)
  echo "GamePlay from its start: $(( (b - a) / 1000 )) instructions a frame inside World::Frame (callgrind)"
fi
if [[ -n $rec ]]; then
  total=$(grep -c '^frame ' "$rec")
  line=$(grep -n '^frame 6000 ' "$rec" | cut -d: -f1)
  head -n "$line" "$rec" >"$tmp/cut.rec"
  a=$(cpu replay "$tmp/cut.rec"); b=$(cpu replay "$rec")
  echo "replay of $(basename "$rec"), frames 6000..$total: $(awk -v a="$a" -v b="$b" -v n=$((total - 6000)) \
    'BEGIN {printf "%.1f", (b - a) * 1e6 / n}') us CPU a frame"
fi
