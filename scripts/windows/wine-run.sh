#!/usr/bin/env bash
# Runs a Windows program under Wine, with the Qt and MinGW runtime DLLs on its
# path; the build's test runner uses it as the cross-compiling emulator.
set -euo pipefail
cache="${SIGAP_WIN_CACHE:-/var/cache/sigap-win}"
export WINEPREFIX="${WINEPREFIX:-$cache/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No .NET or HTML engine: their installers would ask for downloads.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
win() { printf 'Z:%s' "${1//\//\\}"; }
export WINEPATH="$(win "$cache/qt6-mingw64/bin");$(win /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(win /usr/x86_64-w64-mingw32/lib)"
exec wine "$@"
