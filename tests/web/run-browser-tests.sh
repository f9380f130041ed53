#!/usr/bin/env bash
# Runs one file of the browser tests with node's test runner; exit status 77 (skipped) when the
# site or playwright-core is not there yet.
set -euo pipefail
cd "$(dirname "$0")"
site="${POMELO_WEB_SITE:?}"
if [ ! -f "$site/pomelo.wasm" ]; then
    echo "skipped: no site at $site (cmake --preset web && cmake --build --preset web)"
    exit 77
fi
if [ ! -d node_modules/playwright-core ]; then
    echo "skipped: playwright-core is not installed (tools/install-deps.sh)"
    exit 77
fi
exec "${POMELO_NODE:-node}" --test "$@"
