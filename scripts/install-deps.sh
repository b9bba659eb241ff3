#!/usr/bin/env bash
# Installs the build and run dependencies from Debian's packages. Safe to run again.
set -euo pipefail

pkgs=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev
  firebird-dev firebird3.0-server-core firebird3.0-utils libfbclient2
  libssl-dev
  libgtest-dev libgmock-dev googletest
  poppler-utils zlib1g-dev
  xvfb xauth
)

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
