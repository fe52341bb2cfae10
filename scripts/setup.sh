#!/usr/bin/env bash
# Installs the Debian packages the build needs. Idempotent: a second run with
# everything present only checks and returns.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libbullet-dev librecast-dev
  nlohmann-json3-dev libsdl2-dev libopenal-dev libimgui-dev libglm-dev libspdlog-dev
  libfmt-dev libcli11-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsndfile1-dev libstb-dev libtinygltf-dev libopengl-dev xvfb xauth libgl1-mesa-dri libglx-mesa0
  libegl-mesa0 mesa-utils fonts-dejavu-core fonts-noto-cjk clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
