#!/usr/bin/env bash
# Sets up, builds (release) and runs the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target wraithmoor -j"$(nproc)"
exec build/release/wraithmoor "$@"
