#!/usr/bin/env bash
# Run as root inside a fresh Debian 12 root holding the project at /project (see install_test.sh).
set -euo pipefail
say() { echo "== $*"; }
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; exit 1; }
player=player
run_as_player() { runuser -l "$player" -c "$1"; }  # a login shell: the user's own PATH and HOME
export DEBIAN_FRONTEND=noninteractive

# What the bare machine holds, to return to it before the .deb goes in.
dpkg-query -W -f='${Package}\n' | sort >/var/tmp/base-packages

say "build the packages"
cd /project
bash scripts/setup.sh >/dev/null
bash scripts/setup_packaging.sh >/dev/null
cmake --preset package >/dev/null
cmake --build --preset package -j"$(( $(nproc) < 4 ? $(nproc) : 4 ))" >/var/tmp/build.log 2>&1 || { tail -30 /var/tmp/build.log; fail "build"; }
(cd build/package && cpack >/var/tmp/cpack.log 2>&1) || { cat /var/tmp/cpack.log; fail "cpack"; }
mkdir -p /var/tmp/out
cp build/package/wraithmoor_*.deb build/package/wraithmoor-*.tar.gz /var/tmp/out/
deb=$(ls /var/tmp/out/wraithmoor_*.deb)
tarball=$(ls /var/tmp/out/wraithmoor-*.tar.gz)
version=$(dpkg-deb -f "$deb" Version)
echo "$(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"

say "check what is shipped"
lintian -I "$deb" 2>&1 | tee /var/tmp/lintian.log || true
grep -q '^E:' /var/tmp/lintian.log && fail "lintian reports errors"
pass "lintian: no errors, $(grep -c "^W:" /var/tmp/lintian.log || true) warnings"
rm -rf /var/tmp/x && dpkg-deb -x "$deb" /var/tmp/x
appstreamcli validate --no-net /var/tmp/x/usr/share/metainfo/*.metainfo.xml || fail "appstream metadata"
desktop-file-validate /var/tmp/x/usr/share/applications/*.desktop || fail "desktop entry"
pass "appstream metadata and desktop entry validate"

say "back to the bare machine (every package the build brought is purged), then install the .deb"
dpkg-query -W -f='${Package}\n' | sort | comm -13 /var/tmp/base-packages - >/var/tmp/added-packages
xargs apt-get purge -y -qq </var/tmp/added-packages >/dev/null 2>&1
apt-get autoremove --purge -y -qq >/dev/null
[[ -z $(dpkg-query -W -f='${Package}\n' | sort | comm -13 /var/tmp/base-packages -) ]] || fail "the build's packages stay"
find / -xdev -path /project -prune -o -path /var/tmp -prune -o -iname '*wraithmoor*' -print >/var/tmp/before
apt-get install -y -qq "$deb" >/var/tmp/install.log 2>&1 || { cat /var/tmp/install.log; fail "apt-get install"; }
pass "the .deb installs on the bare machine, with what it depends on"
# A player's machine has a display and a GL driver; here they are Xvfb and Mesa's.
apt-get install -y -qq --no-install-recommends xvfb xauth libgl1-mesa-dri libglx-mesa0 >/dev/null 2>&1

say "the source tree goes out of reach; a normal user plays from the PATH"
mkdir -p /root/away && chmod 700 /root && mv /project /root/away/
[[ ! -e /project ]] || fail "the source tree is still at /project"
useradd -m -s /bin/bash "$player"
data=/home/$player/.local/share/wraithmoor
found=$(run_as_player 'command -v wraithmoor') || fail "wraithmoor is not on the user's PATH"
[[ $found == /usr/games/wraithmoor ]] || fail "wraithmoor found at $found"
shown=$(run_as_player 'wraithmoor --version')
[[ $shown == "wraithmoor $version" ]] || fail "--version says '$shown', the package is $version"
pass "$found --version: $shown (the package's version)"
touch /var/tmp/stamp && sleep 1
run_as_player 'cd && wraithmoor --headless --fixed-dt 0.0111 --frames 600 --scene GamePlay' >/var/tmp/run.log 2>&1 ||
  { cat /var/tmp/run.log; fail "the headless run"; }
grep -E 'starting|Run ended|Saved the game' /var/tmp/run.log
grep -q 'assets /usr/share/games/wraithmoor;' "$data/logs/wraithmoor.log" || fail "the log does not name the installed assets"
[[ -f $data/prefs.json ]] || fail "no preferences in $data"
[[ -f $data/Wraithmoor/Data/SavedGame/Gamedata.json ]] || fail "no save in $data"
[[ $(stat -c %U "$data/prefs.json") == "$player" ]] || fail "the preferences are not the player's"
pass "600 frames headless: the log names /usr/share/games/wraithmoor, the save and preferences are in $data"
written=$(find / -xdev -newer /var/tmp/stamp -type f -not -path "$data/*" -not -path '/var/tmp/*' -not -path '/var/log/*' \
  -not -path /home/$player/.bash_history)
[[ -z $written ]] || fail "the run wrote outside the user's data folder: $written"
pass "the run wrote nothing outside the user's data folder"

say "the menu entry"
entry=$(ls /usr/share/applications/*wraithmoor*.desktop /usr/share/applications/*Wraithmoor*.desktop 2>/dev/null | head -1)
exec_line=$(sed -n 's/^Exec=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 32 48 64 128 256; do
  [[ -f /usr/share/icons/hicolor/${size}x$size/apps/$icon.png ]] || fail "no ${size}px icon named $icon"
done
run_as_player "cd && xvfb-run -a $exec_line --frames 300" >/var/tmp/window.log 2>&1 || { cat /var/tmp/window.log; fail "the menu entry's command"; }
grep -q 'starting (desktop' /var/tmp/window.log || fail "no window run in the log"
pass "$(basename "$entry"): Exec=$exec_line opens the game window for 300 frames; Icon=$icon at every size"

say "remove the package"
dpkg -L wraithmoor | sort >/var/tmp/shipped
apt-get purge -y -qq wraithmoor >/dev/null
while read -r path; do
  [[ -f $path || -L $path ]] && fail "$path stays after the purge"
  [[ -d $path ]] && [[ -n $(ls -A "$path" 2>/dev/null | grep -i wraithmoor) ]] && fail "$path keeps the game's files"
done </var/tmp/shipped
find / -xdev -path /root/away -prune -o -path /var/tmp -prune -o -path "$data" -prune -o -iname '*wraithmoor*' -print >/var/tmp/after
[[ -z $(comm -13 /var/tmp/before /var/tmp/after) ]] || fail "left after the purge: $(comm -13 /var/tmp/before /var/tmp/after)"
[[ -f $data/Wraithmoor/Data/SavedGame/Gamedata.json ]] || fail "the purge took the player's save"
pass "purged: nothing of it is left outside $data (which keeps the player's save)"

say "the tarball, unpacked in a random folder"
cp "$tarball" /tmp/ && chmod 644 "/tmp/$(basename "$tarball")"
where=$(run_as_player 'mktemp -d "/tmp/unpacked here.XXXXXX"')
run_as_player "cd '$where' && tar xzf '/tmp/$(basename "$tarball")'"
top=$(ls "$where")
run_as_player "cd / && '$where/$top/games/wraithmoor' --headless --fixed-dt 0.0111 --frames 600 --scene GamePlay --data-dir '$where/data'" \
  >/var/tmp/tar.log 2>&1 || { cat /var/tmp/tar.log; fail "the tarball's run"; }
grep -q "assets $where/$top/share/games/wraithmoor;" "$where/data/logs/wraithmoor.log" || fail "the tarball's run did not use its own assets"
[[ -f $where/data/Wraithmoor/Data/SavedGame/Gamedata.json ]] || fail "the tarball's run left no save"
grep -E 'starting' /var/tmp/tar.log
pass "the tarball runs from $where/$top with its own assets"
echo "packaging test: all checks passed"
