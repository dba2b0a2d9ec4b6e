#!/usr/bin/env bash
# Installs what is missing, builds, runs every test through CTest, checks the Debian package,
# and runs the bounded fuzz runs when fuzz targets exist. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
ctest --test-dir build -j"$(nproc)" --output-on-failure --timeout 300
scripts/check-package.sh build
if compgen -G "fuzz/*.cpp" >/dev/null; then
    # Ten seconds a target in the test run; a longer run is the fuzz script's own.
    FUZZ_SECONDS=${FUZZ_SECONDS:-10} scripts/fuzz-run.sh
fi
