#!/usr/bin/env bash
# The Windows build, made and tested here: the MinGW tool chain with Qt for
# Windows, velmora.exe and its program folder in build-win/velmora, a zip
# of it, the installer (NSIS), and the Windows tests under Wine.
#
#   scripts/windows.sh            build, pack, test
#   scripts/windows.sh --no-test  build and pack only
#
# Needs the native build (./test.sh or scripts/setup.sh): its artwork and
# demo-bank tools make the pictures, icon and bank for Windows too.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
run_tests=1
[ "${1:-}" = "--no-test" ] && run_tests=0

packages=(g++-mingw-w64-x86-64 qt6-base-dev-tools wine64 nsis ninja-build zip xvfb xauth xdotool)
scripts/install-packages.sh "${packages[@]}"

# The tool chain: the shared archive when there is one, else our own build.
toolchain="$root/build-win-toolchain"
archive="$root/../shared/toolchains/qt6.4.2-mingw-w64-x86_64.tar.xz"
if [ ! -x "$toolchain/qt6-mingw/bin/qt-cmake" ]; then
  mkdir -p "$toolchain"
  if [ -f "$archive" ]; then
    tar -xf "$archive" -C "$toolchain"
  else
    echo "No shared Qt for MinGW; building it from Debian's sources (about 50 minutes)"
    scripts/build-qt-mingw.sh "$toolchain"
    tar -xf "$toolchain/qt6.4.2-mingw-w64-x86_64.tar.xz" -C "$toolchain"
  fi
fi

[ -x build/tools/artwork/velmora-artwork ] || scripts/setup.sh

"$toolchain/qt6-mingw/bin/qt-cmake" -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_HOST_TOOLS="$root/build" -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tests/support/wine-test.sh" >/dev/null
cmake --build build-win -j"$(nproc)"

# The zip and the installer of the program folder.
rm -f build-win/velmora-win64.zip
(cd build-win && zip -qr velmora-win64.zip velmora)
version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
makensis -V2 -DVERSION="$version" -DSTAGE="$root/build-win/velmora" -DICON="$root/build-win/velmora.ico" \
  -DOUTFILE="$root/build-win/velmora-setup.exe" installer/velmora.nsi
echo "Made build-win/velmora-win64.zip and build-win/velmora-setup.exe"

((run_tests)) || exit 0
# Wine's own folder for the tests, made once.
export WINEPREFIX="$root/build-win/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh -c '
  wineboot --init >/dev/null 2>&1; wineserver -w
  cd build-win && ctest --output-on-failure --timeout 300 -j2'
