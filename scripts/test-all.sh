#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest (and the bounded fuzz
# runs when fuzz targets exist). Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
ctest --test-dir build -j"$(nproc)" --output-on-failure --timeout 300
if compgen -G "fuzz/*.cpp" >/dev/null; then
    scripts/fuzz-run.sh
fi
