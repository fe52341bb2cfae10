#!/usr/bin/env bash
# Window screenshots of the story's screens in each language given (default:
# JAPANESE VIETNAMESE): the main menu, a subtitle of the narration after the
# crash, and the hint screen in the house. Needs a build (build/debug) and xvfb.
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
for lang in "${languages[@]}"; do
  data=$(mktemp -d)
  printf '{"CurrentLanguage": "%s", "IsInitForFirstGame": 1, "GameMode": 1, "LifePoint": 1}\n' "$lang" >"$data/prefs.json"
  tag=$(echo "$lang" | tr 'A-Z' 'a-z')
  # The menu, then a new run: the intro video, the narration's subtitles.
  cat >"$data/story.txt" <<SCRIPT
4 screenshot $out/$tag-menu.png
4.5 click NewGameButton
5 click PlayButton
7 screenshot $out/$tag-intro.png
${WM_SUBTITLE_AT:-21} screenshot $out/$tag-subtitle.png
${WM_SUBTITLE_END:-22} quit
SCRIPT
  xvfb-run -a -s '-screen 0 1280x720x24' "$game" --data-dir "$data" --script "$data/story.txt" --frames 4000 \
    >"$out/$tag-story.log" 2>&1 || echo "story run in $lang ended with status $?"
  # The house: open the hint screen.
  cat >"$data/hints.txt" <<SCRIPT
${WM_HINT_OPEN:-8} click HintButton
${WM_HINT_SHOT:-9} screenshot $out/$tag-hints.png
${WM_HINT_QUIT:-10} quit
SCRIPT
  xvfb-run -a -s '-screen 0 1280x720x24' "$game" --data-dir "$data" --scene GamePlay --script "$data/hints.txt" \
    --frames 4000 >"$out/$tag-hints.log" 2>&1 || echo "hint run in $lang ended with status $?"
  rm -rf "$data"
done
ls -1 "$out"/*.png
