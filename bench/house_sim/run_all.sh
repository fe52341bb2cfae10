#!/usr/bin/env bash
# The house-sim matrix with one process per implementation, combination and repetition, so each
# row's peak RSS belongs to that run alone (from /usr/bin/time -v when present, else the process's
# own VmHWM). Repetitions go round the whole matrix, so engine and direct runs alternate in time.
# Then prints the report of all rows (medians of the repetitions).
#
#   bench/house_sim/run_all.sh [house_sim binary] [extra house_sim arguments...]
#   env: REPS (3), ROWS (file the rows go to; default house_sim_rows.txt in the current folder)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../build/bench/house_sim}
shift $(( $# > 0 ? 1 : 0 ))
reps=${REPS:-3}
rows=${ROWS:-house_sim_rows.txt}
[ -x "$bin" ] || { echo "run_all.sh: no house_sim binary at $bin" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: > "$rows"
declare -A frames  # a run cut short fixes the frames of its later repetitions

for rep in $(seq "$reps"); do
  for n in 1 10 100 1000; do
    for m in 0 100 1000; do
      for impl in engine direct; do
        key="$impl-$n-$m"
        args=(--impl="$impl" --agents="$n" --boxes="$m" --reps=1 --rows "$@")
        [ -n "${frames[$key]:-}" ] && args+=(--frames="${frames[$key]}" --max-run-seconds=86400)
        if [ -x /usr/bin/time ]; then
          /usr/bin/time -v -o "$scratch/time" "$bin" "${args[@]}" > "$scratch/out" 2> "$scratch/err"
          rss=$(sed -n 's/^\s*Maximum resident set size (kbytes): *//p' "$scratch/time")
          row=$(grep '^row ' "$scratch/out")
          [ -n "$rss" ] && row="$row rss_kb=$rss"
        else
          "$bin" "${args[@]}" > "$scratch/out" 2> "$scratch/err"
          row=$(grep '^row ' "$scratch/out")
        fi
        echo "$row" >> "$rows"
        cat "$scratch/err" >&2
        if [[ "$row" == *" cut=1 "* ]]; then
          frames[$key]=$(sed -n 's/.* frames=\([0-9]*\) .*/\1/p' <<< "$row")
        fi
      done
    done
  done
done

"$bin" --report="$rows"
