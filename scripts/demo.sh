#!/usr/bin/env bash
# Sets up, builds the programs (not the tests, fuzz targets or benchmarks), creates the
# demo installation (once) and runs the main job on it: the December export of the
# prefeitura, every group of files.
# Usage: scripts/demo.sh [DIR]   (default: ./demo)
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-demo}"
bash scripts/build.sh sigap sigap-desktop sigap-chave
if [ ! -f "$dir/sirca.ini" ]; then
  ./build/src/app/sigap demo "$dir"
fi
./build/src/app/sigap info --ini "$dir/sirca.ini"
./build/src/app/sigap export --ini "$dir/sirca.ini" --entity 01 --month 12 --yes \
  --orgao 1 --unidade 1 --groups all --log-pdf "$dir/ERROLOG.pdf"
