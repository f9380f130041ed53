#!/usr/bin/env bash
# Plays Pomelo on a Debian 12 desktop: installs what the build needs, builds the release preset
# and opens the game's window. Arguments go to the game: tools/play.sh --scale 3
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target pomelo
exec build/release/pomelo "$@"
