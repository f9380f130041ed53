#!/usr/bin/env bash
# Builds the browser game with the web preset and serves it on http://127.0.0.1:PORT/ until
# Ctrl+C. Motion data needs a secure context: 127.0.0.1 is one, a phone on the same network
# reaching this machine's address is not (see docs/browser.md).
#
#     tools/serve.sh [--port N]     (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
while [ $# -gt 0 ]; do
    case "$1" in
        --port) port="${2:-}"; shift 2 || { echo "serve.sh: --port needs a value" >&2; exit 2; } ;;
        --port=*) port="${1#--port=}"; shift ;;
        -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "serve.sh: unknown argument '$1' (try --port N)" >&2; exit 2 ;;
    esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "serve.sh: --port: '$port' is not a port number from 1 to 65535" >&2
    exit 2
fi

tools/install-deps.sh
cmake --preset web
cmake --build --preset web
# No-cache on every file, validated by content: the headers a static host of the site should
# send too (serve_site.py says why).
exec python3 tools/serve_site.py --port "$port" build/web/site
