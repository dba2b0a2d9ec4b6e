#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as $1), optimised and without debug
# information, which would take a third of the build's time; configure a folder of your own with
# CMAKE_BUILD_TYPE=Debug or RelWithDebInfo to debug.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build "$dir" -j"$(nproc)"
