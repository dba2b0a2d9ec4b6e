#!/usr/bin/env bash
# Installs what is missing, builds, and starts QVR-PC in a Japanese locale.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 exec build/bin/QVR-PC "$@"
