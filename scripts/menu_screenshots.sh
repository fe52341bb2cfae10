#!/usr/bin/env bash
# Window screenshots of the front of the game: the splash, the name prompt, the
# main menu, the mode choice, settings, language, credits, best times (with a
# few runs on the boards), and in the house the pause panel under the save
# question. Needs a build (build/debug, or WM_GAME) and xvfb.
#   scripts/menu_screenshots.sh OUT_DIR [LANGUAGE]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: menu_screenshots.sh OUT_DIR [LANGUAGE]}
lang=${2:-ENGLISH}
game=${WM_GAME:-$here/build/debug/wraithmoor}
mkdir -p "$out"
out=$(cd "$out" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
printf '{"CurrentLanguage": "%s", "IsInitForFirstGame": 1, "GameMode": 1, "LifePoint": 2, "HasSaveGame": 1}\n' "$lang" >"$data/prefs.json"
run() {  # run NAME [flags...] < script
  cat >"$data/$1.txt"
  local name=$1
  shift
  xvfb-run -a -s '-screen 0 1280x720x24' "$game" --data-dir "$data" --script "$data/$name.txt" --frames 6000 "$@" \
    >"$out/$name.log" 2>&1 || echo "$name run ended with status $?"
}
# First start: the name prompt over the menu; then the menu and its popups.
run menus <<SCRIPT
0.6 screenshot $out/01-splash.png
3.6 screenshot $out/02-name-prompt.png
3.8 text MainMenu/UIPlayerName/Panel/NameField Ada Wren
4.4 screenshot $out/03-main-menu.png
4.6 click NewGameButton
5.2 tap 790 510
5.6 screenshot $out/04-mode-hard.png
5.8 press Escape
6.2 click SettingsButton
6.8 press Tab
6.9 press Tab
7.2 screenshot $out/05-settings.png
7.4 click LanguageButton
7.9 screenshot $out/06-language.png
8.1 press Escape
8.4 click CreditsButton
8.9 screenshot $out/07-credits.png
9.1 press Escape
9.3 press Escape
9.6 quit
SCRIPT
# A few finished runs on the boards (the local provider's file, as a run leaves it).
db=$data/services/leaderboards.sqlite
if [[ -f $db ]]; then
  sqlite3 "$db" <<'SQL'
INSERT OR REPLACE INTO players (id, name, named) VALUES ('p-1', 'Mara', 1), ('p-2', 'Jun', 1), ('p-3', 'Élodie', 1),
  ('p-4', 'Thảo', 1), ('p-5', 'Kenji "K" O''Hara', 1), ('p-6', 'Sam', 1), ('p-7', 'Noor', 1);
INSERT OR REPLACE INTO scores (leaderboard, player_id, score, reported_at) VALUES
  ('ldb_easy', 'p-1', 1843, 1), ('ldb_easy', 'p-2', 2210, 2), ('ldb_easy', 'p-3', 2398, 3), ('ldb_easy', 'p-4', 2655, 4),
  ('ldb_easy', 'p-5', 3120, 5), ('ldb_easy', 'p-6', 3725, 6), ('ldb_easy', 'p-7', 4480, 7),
  ('ldb_hard', 'p-2', 2940, 8), ('ldb_hard', 'p-5', 3301, 9);
SQL
  me=$(sqlite3 "$db" "SELECT value FROM meta WHERE key = 'local_player'")
  sqlite3 "$db" "INSERT OR REPLACE INTO scores VALUES ('ldb_easy', '$me', 2520, 10)"
fi
run scores <<SCRIPT
3.5 click HighScoreButton
4.5 screenshot $out/08-best-times.png
4.7 tap 800 565
5.4 screenshot $out/09-best-times-hard.png
5.6 click AllBoardsButton
6.2 screenshot $out/10-all-boards.png
6.4 press Escape
6.6 press Escape
7.0 quit
SCRIPT
# In the house: pause, then the save question above it.
run house --scene GamePlay <<SCRIPT
3.2 press Escape
3.7 screenshot $out/11-pause.png
3.9 click GameUI/PausePanel/QuitButton
4.4 screenshot $out/12-save-question.png
4.6 quit
SCRIPT
ls -1 "$out"/*.png
