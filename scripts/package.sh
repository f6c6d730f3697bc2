#!/usr/bin/env bash
# Builds Velmora's packages from this checkout, all into dist/:
#   velmora_<version>_amd64.deb          the Debian package (CPack, from build/)
#   velmora-win64.zip, velmora-setup.exe  for Windows, when the shared tool chain
#                                         ../shared/toolchains/qt6.4.2-mingw-w64-x86_64.tar.xz
#                                         is there (scripts/windows.sh --no-test)
# Installs what building needs first (with sudo when not run as root).
#
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# What building and running need, and build/ with the program staged.
scripts/setup.sh run
# dpkg-shlibdeps finds the package's library dependencies.
scripts/install-packages.sh dpkg-dev file

rm -rf dist build/package
mkdir -p dist
echo "Making the Debian package ..."
(cd build && cpack -G DEB -B "$root/build/package" >"$root/build/cpack.log" 2>&1) || {
  tail -20 build/cpack.log
  exit 1
}
cp build/package/velmora_*_amd64.deb dist/

archive=$root/../shared/toolchains/qt6.4.2-mingw-w64-x86_64.tar.xz
if [ -f "$archive" ]; then
  echo "Making the Windows zip and installer ..."
  scripts/windows.sh --no-test
  cp build-win/velmora-win64.zip build-win/velmora-setup.exe dist/
else
  echo "No shared tool chain at $archive: the Windows packages are left out."
fi
echo
echo "Made in $root/dist:"
ls -l dist
