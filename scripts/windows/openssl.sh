#!/usr/bin/env bash
# Builds OpenSSL's libcrypto (static) for 64-bit Windows from Debian's openssl
# source, once per machine, into the cache folder given as $1. The release keys
# need only Ed25519, SHA-256 and PBKDF2, so no engines, modules or programs.
set -euo pipefail
cache="${1:?cache folder}"
prefix="$cache/openssl-mingw64"
[ -f "$prefix/.complete" ] && { echo "OpenSSL for Windows: cached in $prefix"; exit 0; }
mkdir -p "$cache/src"
cd "$cache/src"
if ! ls -d openssl-3*/ >/dev/null 2>&1; then
  # The newest version may sit on a mirror that lacks its Debian files; any 3.0 serves.
  for v in "" $(apt-cache showsrc openssl | sed -n 's/^Version: \(3\..*\)/=\1/p'); do
    apt-get source -qq "openssl$v" >/dev/null 2>&1 && break
    rm -rf openssl_* openssl-3*/
  done
fi
srcdir="$(ls -d "$cache"/src/openssl-3*/ | head -1)"
rm -rf "$cache/openssl-build"
mkdir -p "$cache/openssl-build"
cd "$cache/openssl-build"
"$srcdir/Configure" mingw64 --cross-compile-prefix=x86_64-w64-mingw32- \
  --prefix="$prefix" --libdir=lib no-shared no-module no-engine no-tests no-dso no-comp >/dev/null
# OpenSSL's own sources warn under MinGW; their output is kept for a failure.
if ! make -s -j "$(nproc)" build_libs >"$cache/openssl-build.log" 2>&1; then
  tail -40 "$cache/openssl-build.log"
  exit 1
fi
make -s install_dev >/dev/null
touch "$prefix/.complete"
rm -rf "$cache/openssl-build"
echo "OpenSSL for Windows: built into $prefix"
