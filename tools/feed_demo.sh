#!/usr/bin/env bash
# Builds the game and the development feed server, serves the sample ranking feed on
# 127.0.0.1:8123 and starts the game pointed at it; the server stops with the game.
# Arguments are passed to the game (e.g. tools/feed_demo.sh --lang fr).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${DOMINOES_JOBS:-4}" --target dominoes feed_server
build/release/feed_server --port 8123 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
build/release/dominoes --config tools/feed_server_config.json "$@"
