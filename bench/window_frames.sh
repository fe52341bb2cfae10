#!/bin/sh
# Frame times of the game window under Xvfb at 1280x720, per quality level, with llvmpipe's
# threads as the environment gives them and then held to two. A benchmark, not a test.
#   bench/window_frames.sh [BUILD_DIR] [figures]   (default build/release; `figures`: Mom and Lily
#                                                    stand in front of the eye in every room)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
figures=${2:-}
bin=$build/window_frames
[ -x "$bin" ] || { echo "no $bin: build the window_frames target first" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cores=$(nproc)
run() {  # $1 quality, $2 LP_NUM_THREADS or empty
  name=$(echo "Low Medium High" | cut -d' ' -f$(($1 + 1)))
  echo "== $name  LP_NUM_THREADS=${2:-unset}  load average $(cut -d' ' -f1-3 /proc/loadavg)  ($cores cores)"
  rm -rf "$data/run"
  if [ -n "$2" ]; then
    LP_NUM_THREADS=$2 xvfb-run -a -s '-screen 0 1280x720x24' "$bin" "$1" "$data/run" $figures 2>/dev/null
  else
    env -u LP_NUM_THREADS xvfb-run -a -s '-screen 0 1280x720x24' "$bin" "$1" "$data/run" $figures 2>/dev/null
  fi
}
for threads in "" 2; do
  for q in 0 1 2; do run "$q" "$threads"; done
done
