#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (Core, Gui, Widgets, PrintSupport and the windows platform plugin)
# from Debian's qt6-base source, once per machine, into the cache folder given as $1.
# The Linux Qt of the same version serves moc, rcc and uic (QT_HOST_PATH=/usr).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${1:?cache folder}"
prefix="$cache/qt6-mingw64"
[ -f "$prefix/.complete" ] && { echo "Qt for Windows: cached in $prefix"; exit 0; }

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ! grep -rqs '^Types: deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  # Same archive as the binary packages, sources only.
  $SUDO sh -c "sed 's/^Types: deb\$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    > /etc/apt/sources.list.d/sigap-deb-src.sources"
  $SUDO apt-get update -qq
fi

mkdir -p "$cache/src"
cd "$cache/src"
if ! ls -d qt6-base-*/ >/dev/null 2>&1; then
  apt-get source -qq qt6-base
fi
srcdir="$(ls -d "$cache"/src/qt6-base-*/ | head -1)"
# A build stopped part-way is continued where it stopped; a configuration that
# did not finish is made again. The toolchain file is kept beside the build, so
# that a later run from another checkout still finds it.
cp "$here/mingw-toolchain.cmake" "$cache/mingw-toolchain.cmake"
if [ ! -f "$cache/qt-build/build.ninja" ]; then
  rm -rf "$cache/qt-build"
  cmake -S "$srcdir" -B "$cache/qt-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_tabletevent=OFF
fi
cmake --build "$cache/qt-build" -j "$(nproc)"
cmake --install "$cache/qt-build"
touch "$prefix/.complete"
rm -rf "$cache/qt-build"
echo "Qt for Windows: built into $prefix"
