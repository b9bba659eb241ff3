#!/usr/bin/env bash
# The Windows program, built on this Debian machine: installs what is missing,
# builds Qt, googletest and OpenSSL's libcrypto for Windows once (cached outside the checkout),
# cross-builds sigap.exe, sigap-desktop.exe and sigap-chave.exe, packages them
# (dist/sigap-<version>-win64-setup.exe and dist/sigap-<version>-win64.zip)
# and runs the Windows tests under Wine.
# Usage: scripts/windows.sh          SIGAP_WIN_CACHE: the cache folder (/var/cache/sigap-win)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
cache="${SIGAP_WIN_CACHE:-/var/cache/sigap-win}"
export SIGAP_WIN_CACHE="$cache"
started=$(date +%s)
say() { printf '== %s\n' "$*"; }

# ------------------------------------------------------------------ packages
bash scripts/install-deps.sh
pkgs=(g++-mingw-w64-x86-64-posix nsis zip wine64 xvfb xauth x11-apps imagemagick dpkg-dev
  binutils-mingw-w64-x86-64)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# ------------------------------------------------------------- Windows libraries
mkdir -p "$cache"
bash scripts/windows/qt.sh "$cache"
bash scripts/windows/googletest.sh "$cache"
bash scripts/windows/openssl.sh "$cache"
qt="$cache/qt6-mingw64"
ssl="$cache/openssl-mingw64"
# The Firebird object API's headers serve both systems.
fbinc="$cache/firebird-include"
mkdir -p "$fbinc/firebird"
cp /usr/include/firebird/*.h "$fbinc/firebird/"
cp /usr/include/ibase.h "$fbinc/"

# ------------------------------------------------------------------ build
version=$(sed -n 's/^project(sigap VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
while [ "$(tr -cd . <<<"$version" | wc -c)" -lt 3 ]; do version="$version.0"; done
launcher=()
if command -v ccache >/dev/null; then
  # Paths relative to the checkout: another clone reuses what this one compiled.
  export CCACHE_BASEDIR="$root"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
build="$root/build-win"
say "building for Windows into $build"
"$qt/bin/qt-cmake" -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/scripts/windows/mingw-toolchain.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DGTest_DIR="$cache/googletest-mingw64/lib/cmake/GTest" \
  -DFIREBIRD_INCLUDE_DIR="$fbinc" -DSIGAP_BUILD_BENCH=OFF \
  -DOPENSSL_USE_STATIC_LIBS=TRUE -DOPENSSL_INCLUDE_DIR="$ssl/include" \
  -DOPENSSL_CRYPTO_LIBRARY="$ssl/lib/libcrypto.a" -DLIB_EAY="$ssl/lib/libcrypto.a" \
  -DSSL_EAY="$ssl/lib/libssl.a" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/windows/wine-run.sh" "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"

# ------------------------------------------------------------------ package
name="sigap-$version-win64"
stage="$root/dist/$name"
say "packaging $name"
rm -rf "$stage"
mkdir -p "$stage/platforms" "$stage/styles"
cp "$build/src/app/sigap.exe" "$build/src/app/sigap-desktop.exe" "$build/src/app/sigap-chave.exe" \
  "$stage/"
for m in Core Gui Widgets PrintSupport; do cp "$qt/bin/Qt6$m.dll" "$stage/"; done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt"/plugins/styles/*.dll "$stage/styles/"
cp /usr/lib/gcc/x86_64-w64-mingw32/12-posix/{libgcc_s_seh-1.dll,libstdc++-6.dll} \
  /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"
x86_64-w64-mingw32-strip "$stage"/*.exe
# Every DLL a shipped file imports is shipped or part of Windows.
bash scripts/windows/check-imports.sh "$stage"
bash scripts/windows/file-list.sh "$stage" >"$root/dist/$name.nsh"
rm -f "$root/dist/$name.zip" "$root/dist/$name-setup.exe"
(cd "$root/dist" && zip -qr "$name.zip" "$name")
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DLIST="$root/dist/$name.nsh" \
  -DOUTFILE="$root/dist/$name-setup.exe" scripts/windows/installer.nsi
ls -l "$root/dist/$name-setup.exe" "$root/dist/$name.zip"

# ------------------------------------------------------------------ tests under Wine
say "tests under Wine"
SIGAP_WIN_VERSION="$version" SIGAP_WIN_STAGE="$stage" SIGAP_WIN_BUILD="$build" \
  SIGAP_WIN_SETUP="$root/dist/$name-setup.exe" bash scripts/windows/wine-tests.sh

# CI runs this from now on, on this machine.
touch "$cache/.windows-passed"
say "Windows build, package and tests: $(($(date +%s) - started)) s"
