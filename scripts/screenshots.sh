#!/usr/bin/env bash
# Window screenshots of the story's screens in each language given (default:
# JAPANESE VIETNAMESE): the main menu, then a new run's intro video and the
# narration's subtitles after it; a subtitle of Mom's greeting in the hall and
# the hint screen with two active groups. The house is shown from a preview copy of the
# assets (made under a temporary folder, the repository's assets untouched) in
# which the player starts inside the meet-mom trigger, the boss is left out so
# that nothing interrupts the shots, and the first two hint groups are active.
# Needs a build (build/debug, or WM_GAME) and xvfb.
#   scripts/screenshots.sh OUT_DIR [LANGUAGE...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: screenshots.sh OUT_DIR [LANGUAGE...]}
shift
languages=("$@")
((${#languages[@]})) || languages=(JAPANESE VIETNAMESE)
game=${WM_GAME:-$here/build/debug/wraithmoor}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The preview assets: links to every folder but the scenes, and an edited house.
mkdir -p "$work/assets/scenes"
for f in "$here"/assets/*; do [[ $(basename "$f") == scenes ]] || ln -s "$f" "$work/assets/"; done
cp "$here"/assets/scenes/*.json "$work/assets/scenes/"
python3 - "$work/assets/scenes/GamePlay.json" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
doc["objects"] = [o for o in doc["objects"] if o.get("name") != "Boss"]
for o in doc["objects"]:
    if o.get("name") == "PLAYER":
        o["position"] = [-8.8, 1.56, 1.3]
for quest in (1, 2):
    doc["objects"].append({"name": f"PreviewQuest{quest}", "position": [0, 1, 3],
                           "components": [{"type": "IQuestObject", "questID": quest, "isShowHintActive": True}]})
json.dump(doc, open(path, "w"), indent=1)
PY

for lang in "${languages[@]}"; do
  data="$work/data-$lang"
  mkdir -p "$data"
  printf '{"CurrentLanguage": "%s", "IsInitForFirstGame": 1, "GameMode": 1, "LifePoint": 1}\n' "$lang" >"$data/prefs.json"
  tag=$(echo "$lang" | tr 'A-Z' 'a-z')
  # The menu and a new run, in the real outdoor scene.
  cat >"$data/story.txt" <<SCRIPT
${WM_MENU_AT:-4} screenshot $out/$tag-menu.png
4.5 click NewGameButton
5.5 click PlayButton
${WM_INTRO_AT:-12} screenshot $out/$tag-intro.png
${WM_NARRATION_AT:-19.5} screenshot $out/$tag-narration.png
20 quit
SCRIPT
  xvfb-run -a -s '-screen 0 1280x720x24' "$game" --data-dir "$data" --script "$data/story.txt" --frames 100000 \
    >"$out/$tag-story.log" 2>&1 || echo "the story run in $lang ended with status $?"
  cat >"$data/shots.txt" <<SCRIPT
${WM_SUBTITLE_AT:-8} screenshot $out/$tag-subtitle.png
${WM_HINT_OPEN:-19} click HintButton
${WM_HINT_SHOT:-20} screenshot $out/$tag-hints.png
${WM_QUIT_AT:-21} quit
SCRIPT
  xvfb-run -a -s '-screen 0 1280x720x24' "$game" --assets "$work/assets" --data-dir "$data" --scene GamePlay \
    --script "$data/shots.txt" --frames 100000 >"$out/$tag.log" 2>&1 || echo "the run in $lang ended with status $?"
done
ls -1 "$out"/*.png
