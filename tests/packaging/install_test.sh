#!/usr/bin/env bash
# The packaging test: in a freshly bootstrapped Debian 12 root, builds the .deb and the tarball
# from the committed tree, checks them (lintian, appstream, desktop entry), installs the .deb on
# the bare machine, plays it as a normal user with the source tree out of reach, removes it and
# runs the tarball from a random folder (tests/packaging/in_fresh_root.sh, run inside the root).
# Needs root (debootstrap, chroot, mounts) and the shared fresh-machine tool; exits 77 (skipped)
# without them. Takes several minutes: ctest runs it only when asked (ctest --preset packaging).
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=${WM_FRESH_MACHINE:-../shared/tools/fresh-machine.sh}
if [[ $(id -u) -ne 0 ]]; then
  echo "packaging test skipped: it needs root (it bootstraps a Debian root and chroots into it)"
  exit 77
fi
if [[ ! -x $tool ]]; then
  echo "packaging test skipped: no fresh-machine tool at $tool (set WM_FRESH_MACHINE)"
  exit 77
fi
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
  echo "packaging test: note: the root gets the committed tree (HEAD), not the uncommitted changes here"
fi
exec "$tool" 'bash /project/tests/packaging/in_fresh_root.sh'
