#!/usr/bin/env bash
# Sets up what is missing, builds the release game and starts it in a window.
# Arguments are passed to the game (see: tools/play.sh --help).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${DOMINOES_JOBS:-4}" --target dominoes
exec build/release/dominoes "$@"
