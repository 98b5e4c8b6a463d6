#!/usr/bin/env bash
# Builds the release game and its benchmarks, then prints the performance figures, each next
# to its budget: start-up against a bare SDL2 program, per-frame update and drawing time in a
# 1920x1080 window with the software renderer, idle CPU, peak memory, headless autoplay speed.
# The windowed figures run under a virtual X display (xvfb-run), so no screen is needed.
#
# DOMINOES_BENCH_BUILD picks the build folder (default build/release); DOMINOES_JOBS the
# number of build jobs (default 4). Exit code 3 when a figure is over its budget.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${DOMINOES_JOBS:-4}"
build="${DOMINOES_BENCH_BUILD:-build/release}"

tools/install-deps.sh
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "error: xvfb-run is missing: apt-get install xvfb" >&2
    exit 1
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$jobs" --target dominoes bench_autoplay bench_whole_process
# The floor is SDL2 alone: built here rather than by CMake, which links the game's libraries
# into every bench program. A second build loads the game's libraries too, for reference.
# shellcheck disable=SC2046
clang++ -std=c++20 -O2 -Wall -Wextra bench/bare_sdl.cpp $(pkg-config --cflags --libs sdl2) \
    -o "$build/bare_sdl"
# shellcheck disable=SC2046
clang++ -std=c++20 -O2 -Wall -Wextra bench/bare_sdl.cpp $(pkg-config --cflags sdl2) \
    -Wl,--no-as-needed $(pkg-config --libs sdl2 SDL2_ttf SDL2_image libcurl) -lstdc++ \
    -o "$build/bare_sdl_with_libraries"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "Machine: $(nproc) CPUs,$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2), load $(cut -d' ' -f1-3 /proc/loadavg)"
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$build/bench_whole_process" --game "$build/dominoes" --bare "$build/bare_sdl" \
    --bare-with-libraries "$build/bare_sdl_with_libraries" \
    --autoplay-bench "$build/bench_autoplay" --work "$work" "$@"
