#!/usr/bin/env bash
# Runs the fuzz targets for SECONDS each (default 30), one after another, each seeded with the
# project's own files. Build them first:
#   cmake --preset fuzz && cmake --build --preset fuzz
# Usage: fuzz/run.sh [SECONDS] [scene|config|prefs|script|save|gltf|sound|terms|pending ...]
# The working corpus grows in build/fuzz/corpus/<target>/ and is reused by the next run. A fault
# stops the run and leaves its input in build/fuzz/artifacts/; replay it with
#   build/fuzz/<target>_fuzz build/fuzz/artifacts/<file>
# and add it to the test suite as a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(scene config prefs script save gltf sound terms pending)

seeds() {
  case "$1" in
    scene) ls assets/scenes/*.json assets/resources/Prefabs/*.json tests/enemy/*.json tests/zombie/*.json 2>/dev/null ;;
    config) ls assets/resources/ScriptableObject/*.json assets/resources/GameConfig/*.json \
               assets/resources/Animation/*.json assets/resources/ProjectSettings/*.json \
               assets/resources/Video/*.json assets/resources/Subtitles/*.json ;;
    prefs) ls fuzz/seeds/prefs/*.json ;;
    save) ls fuzz/seeds/save/*.json ;;
    gltf) ls fuzz/seeds/gltf/* ;;
    sound) ls fuzz/seeds/sound/* ;;
    terms) ls assets/i18n/*.tsv ;;
    pending) ls fuzz/seeds/pending/* ;;
    script) ls tests/e2e/*.txt tests/player/*.txt tools/screenshots/*.txt 2>/dev/null ;;
  esac
}
dict() {
  case "$1" in
    script) echo fuzz/script.dict ;;
    gltf) echo fuzz/gltf.dict ;;
    sound) echo fuzz/wav.dict ;;
    terms) echo fuzz/tsv.dict ;;
    pending) echo fuzz/pending.dict ;;
    *) echo fuzz/json.dict ;;
  esac
}

mkdir -p build/fuzz/artifacts
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/cmake/lsan_suppressions.txt:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for t in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$t
  mkdir -p "$corpus"
  seeds "$t" | xargs -r cp -n -t "$corpus"
  echo "fuzz: $t for ${seconds}s"
  log=build/fuzz/$t.log
  if ! build/fuzz/${t}_fuzz -max_total_time="$seconds" -timeout=20 -print_final_stats=1 -dict="$(dict "$t")" \
         -artifact_prefix=build/fuzz/artifacts/"$t"- "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $t found a fault (log: $log)" >&2
    exit 1
  fi
  grep -E '^#[0-9]+.*(DONE|cov:)' "$log" | tail -n 1
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log"
done
