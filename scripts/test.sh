#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test suite.
# VITREL_PRESET picks the build (release, debug, asan); release by default.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
preset=${VITREL_PRESET:-release}
jobs=$(nproc)

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" --timeout 600
