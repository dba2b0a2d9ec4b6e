#!/usr/bin/env bash
# Installs what is missing, builds, runs every test through CTest, checks the Debian package,
# and runs the bounded fuzz runs when fuzz targets exist. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
# The fault matrix's slice is drawn from the commit under test, so that
# successive commits meet different steps; a failure prints the seed that draws it again.
if [[ -z ${QVR_FAULT_SEED:-} ]] && commit=$(git rev-parse HEAD 2>/dev/null); then
    export QVR_FAULT_SEED=$((16#${commit:0:8}))
fi
echo "seed of the fault slice: ${QVR_FAULT_SEED:-fixed}"
ctest --test-dir build -j"$(nproc)" --output-on-failure --timeout 300
scripts/check-package.sh build
if compgen -G "fuzz/*.cpp" >/dev/null; then
    # Ten seconds a target in the test run; a longer run is the fuzz script's own.
    FUZZ_SECONDS=${FUZZ_SECONDS:-10} scripts/fuzz-run.sh
fi
