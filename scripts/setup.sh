#!/usr/bin/env bash
# Debian packages, configure, build and stage the program folder.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libxcb1-dev
  libxcb-xtest0-dev libxcb-keysyms1-dev openbox qt6-translations-l10n
  libbenchmark-dev sqlite3 xvfb xauth x11-utils xdotool fonts-noto-cjk imagemagick
  g++-mingw-w64-x86-64 pkg-config)
scripts/install-packages.sh "${packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
