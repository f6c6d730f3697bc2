#!/usr/bin/env bash
# Debian packages, configure, build and stage the program folder.
#   scripts/setup.sh        what the tests need too (./test.sh)
#   scripts/setup.sh run    only what building and running the trainer need
#                           (./run.sh); an existing build is reused as it is
set -euo pipefail
cd "$(dirname "$0")/.."

run_packages=(cmake g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libxcb1-dev
  qt6-translations-l10n fonts-noto-cjk)
test_packages=(libxcb-xtest0-dev libxcb-keysyms1-dev openbox libbenchmark-dev sqlite3 xvfb xauth
  lintian desktop-file-utils appstream dpkg-dev
  x11-utils xdotool imagemagick g++-mingw-w64-x86-64)

if [ "${1:-}" = run ]; then
  scripts/install-packages.sh "${run_packages[@]}"
  # Configured once; later starts only bring the build up to date.
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_TESTS=OFF >/dev/null
  fi
  cmake --build build -j"$(nproc)" --target stage
else
  scripts/install-packages.sh "${run_packages[@]}" "${test_packages[@]}"
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_TESTS=ON >/dev/null
  cmake --build build -j"$(nproc)"
fi
