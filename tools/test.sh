#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test: the release build and the
# Debug build under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${DOMINOES_JOBS:-4}"

tools/install-deps.sh

echo "== release: build and test"
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== release: the installed game starts from anywhere"
install_dir="$(mktemp -d)"
trap 'rm -rf "$install_dir"' EXIT
cmake --install build/release --prefix "$install_dir" >/dev/null
(cd / && env -u DOMINOES_RESOURCES "$install_dir/bin/dominoes" --test-scene --headless --frames 2 \
    --data-dir "$install_dir/data" --screenshot "$install_dir/shot.png")
test -s "$install_dir/shot.png"

echo "== debug with ASan and UBSan: build and test"
cmake --preset debug
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

echo "== soak: headless rounds of every table, each checked against the rules (sanitizer build)"
tools/soak.sh --build build/debug --jobs "$jobs"

echo "== fuzz: every target for a bounded time"
tools/fuzz.sh --seconds "${DOMINOES_FUZZ_SECONDS:-20}"

echo "== all tests passed"
