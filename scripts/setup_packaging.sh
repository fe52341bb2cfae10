#!/usr/bin/env bash
# Installs the Debian packages a packager needs on top of scripts/setup.sh: the man page
# (help2man), the .deb's computed dependencies (dpkg-dev) and the checks of what is shipped
# (lintian, appstream, desktop-file-utils). Neither ./run.sh nor ./test.sh needs them.
set -euo pipefail
packages=(help2man dpkg-dev fakeroot lintian appstream desktop-file-utils file)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup_packaging: installing ${missing[*]}"
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
