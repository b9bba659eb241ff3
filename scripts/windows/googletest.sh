#!/usr/bin/env bash
# Builds googletest (gtest and gmock) for 64-bit Windows from Debian's source in
# /usr/src/googletest, once per machine, into the cache folder given as $1.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${1:?cache folder}"
prefix="$cache/googletest-mingw64"
[ -f "$prefix/.complete" ] && { echo "googletest for Windows: cached in $prefix"; exit 0; }
rm -rf "$cache/googletest-build"
cmake -S /usr/src/googletest -B "$cache/googletest-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -Dgtest_disable_pthreads=OFF >/dev/null
cmake --build "$cache/googletest-build" -j "$(nproc)"
cmake --install "$cache/googletest-build" >/dev/null
touch "$prefix/.complete"
rm -rf "$cache/googletest-build"
echo "googletest for Windows: built into $prefix"
