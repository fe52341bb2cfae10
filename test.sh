#!/usr/bin/env bash
# Sets up, builds (debug) and runs every test under ctest, then gives every fuzz target a short
# run (clang build; about 20 s each). WM_SKIP_FUZZ=1 skips the fuzz part.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j"$(nproc)"
ctest --preset debug "$@"
if [[ ${WM_SKIP_FUZZ:-0} != 1 ]]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j"$(nproc)"
  fuzz/run.sh 20
fi
