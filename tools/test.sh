#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and runs every test: unit tests, the headless mode and the
# desktop window under Xvfb. POMELO_PRESET names the preset (default debug); POMELO_PRESETS a
# list of them, run one after another ("debug asan fuzz" is what CI runs).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
for preset in ${POMELO_PRESETS:-${POMELO_PRESET:-debug}}; do
    echo "== preset $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j"$(nproc)"
    ctest --preset "$preset" -j"$(nproc)"
done
