#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and runs every test: unit tests, the headless mode and the
# desktop window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
preset="${POMELO_PRESET:-debug}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
