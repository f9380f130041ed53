#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and runs every test: unit tests, the headless mode, the
# desktop window under Xvfb, and the browser game in headless Chromium (its site is built
# first, with the web preset). POMELO_PRESET names the preset (default debug); POMELO_PRESETS a
# list of them, run one after another ("debug asan fuzz" is what CI runs).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset web
cmake --build --preset web
for preset in ${POMELO_PRESETS:-${POMELO_PRESET:-debug}}; do
    echo "== preset $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j"$(nproc)"
    ctest --preset "$preset" -j"$(nproc)"
done
