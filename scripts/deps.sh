#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs (skipped when present).
set -euo pipefail
PKGS=(cmake ninja-build clang-14 libclang-rt-14-dev qt6-base-dev qt6-translations-l10n libgl-dev
      libgtest-dev libgmock-dev libbenchmark-dev xauth)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi
