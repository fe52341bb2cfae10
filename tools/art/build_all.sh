#!/usr/bin/env bash
# Rebuilds every model, texture and lightmap under assets/ from the scripts in tools/art/, then
# the prefabs and scenes that name them. Needs Blender (scripts/setup_art.sh); the game does not.
# The same inputs give the same files: model scripts run on one Blender thread (`-t 1`: smooth
# normals are summed in parallel, and the order moves their last bits); the bakes (textures,
# lightmaps) use every core, since Cycles seeds each pixel by itself.
#   tools/art/build_all.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
blender=(blender -b --factory-startup --python-exit-code 1)
run() { echo "== $*"; "$@" >/tmp/wraithmoor-art.log 2>&1 || { tail -40 /tmp/wraithmoor-art.log; exit 1; }; }

run "${blender[@]}" -P tools/art/textures.py
run python3 tools/make_world_prefabs.py
run "${blender[@]}" -t 1 -P tools/art/items.py
run "${blender[@]}" -t 1 -P tools/art/world_props.py
run "${blender[@]}" -t 1 -P tools/art/furniture.py
run "${blender[@]}" -t 1 -P tools/art/figures.py
run python3 tools/art/figure_check.py
run "${blender[@]}" -P tools/art/ending_video.py
run "${blender[@]}" -P tools/art/house_shell.py
run "${blender[@]}" -t 1 -P tools/art/outdoors.py -- models
run "${blender[@]}" -P tools/art/outdoors.py -- scenes
run python3 tools/house/build_gameplay.py
run python3 tools/place_story.py
echo "art rebuilt: $(du -sh assets/models assets/textures | tr '\n' ' ')"
