#!/usr/bin/env bash
# Sets up, builds, creates the demo installation (once) and runs the main job on it.
# Usage: scripts/demo.sh [DIR]   (default: ./demo)
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-demo}"
bash scripts/build.sh
if [ ! -f "$dir/sirca.ini" ]; then
  ./build/src/app/sigap demo "$dir"
fi
./build/src/app/sigap info --ini "$dir/sirca.ini"
