#!/usr/bin/env bash
# Installs what is missing and builds (Release with debug info) into build/: the targets
# named, or everything (tests, fuzz targets and benchmarks too) when none is named.
# Usage: scripts/build.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build --preset default -j "$(nproc)" "${targets[@]}"
