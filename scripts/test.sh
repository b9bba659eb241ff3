#!/usr/bin/env bash
# Sets up, builds everything (programs, tests, fuzz targets, benchmarks) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --preset default -j "$(nproc)"
