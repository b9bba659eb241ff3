#!/usr/bin/env bash
# The installer's list of what it installs and removes: every file and folder
# under $1, as NSIS macros over a macro named by the caller.
set -euo pipefail
stage="${1:?folder}"
cd "$stage"
echo '!macro SIGAP_DIRS OP'
find . -mindepth 1 -type d | sed 's|^\./||' | sort | sed 's|/|\\|g; s|.*|  !insertmacro ${OP} "&"|'
echo '!macroend'
echo '!macro SIGAP_FILES OP'
find . -type f | sed 's|^\./||' | sort | sed 's|/|\\|g; s|.*|  !insertmacro ${OP} "&"|'
echo '!macroend'
