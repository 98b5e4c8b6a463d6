#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/*.cpp) and runs each one for a bounded time on a copy
# of its seed corpus (tests/corpus/<name>/). Prints the executions per target and fails when any
# target finds a crash, a leak or a hang; the input that did it is kept under the build folder.
#
#   tools/fuzz.sh                      every target, 30 s each, in build/fuzz (the fuzz preset)
#   tools/fuzz.sh --seconds 600        longer runs
#   tools/fuzz.sh --target settings_parse_fuzz --seconds 3600
#   tools/fuzz.sh --build-dir build-mine   another build folder, configured like the preset
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${DOMINOES_FUZZ_SECONDS:-30}"
build_dir=""
only=""
jobs="${DOMINOES_JOBS:-4}"

usage() {
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
    exit "$1"
}

while [[ $# -gt 0 ]]; do
    case "$1" in
        --seconds) seconds="${2:?--seconds needs a number}"; shift 2 ;;
        --target) only="${2:?--target needs a name}"; shift 2 ;;
        --build-dir) build_dir="${2:?--build-dir needs a folder}"; shift 2 ;;
        -h|--help) usage 0 ;;
        *) echo "fuzz.sh: unknown option '$1'" >&2; usage 2 ;;
    esac
done
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz.sh: --seconds must be a whole number of seconds, got '$seconds'" >&2
    exit 2
fi

targets=()
for source in tests/fuzz/*.cpp; do
    name="$(basename "$source" .cpp)"
    if [[ -z "$only" || "$only" == "$name" ]]; then
        targets+=("$name")
    fi
done
if [[ ${#targets[@]} -eq 0 ]]; then
    echo "fuzz.sh: no fuzz target named '$only' in tests/fuzz" >&2
    exit 2
fi

echo "== fuzz: build"
if [[ -z "$build_dir" ]]; then
    build_dir="build/fuzz"
    cmake --preset fuzz >/dev/null
else
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOMINOES_FUZZ=ON -DDOMINOES_TESTS=OFF >/dev/null
fi
cmake --build "$build_dir" -j "$jobs" --target "${targets[@]/#/fuzz_}"

# The seed corpus of a target: tests/corpus/<name without _fuzz>, or its first word
# (feed_parse_fuzz reads tests/corpus/feed).
seed_corpus() {
    local stem="${1%_fuzz}"
    if [[ -d "tests/corpus/$stem" ]]; then
        echo "tests/corpus/$stem"
    elif [[ -d "tests/corpus/${stem%%_*}" ]]; then
        echo "tests/corpus/${stem%%_*}"
    fi
}

failed=()
summary=()
for name in "${targets[@]}"; do
    binary="$build_dir/fuzz_$name"
    # New inputs go to a working copy; the seeds under tests/ are only read.
    work="$build_dir/fuzz-corpus/$name"
    artifacts="$build_dir/fuzz-artifacts/$name"
    mkdir -p "$work" "$artifacts"
    seeds="$(seed_corpus "$name")"
    corpora=("$work")
    if [[ -n "$seeds" ]]; then
        corpora+=("$seeds")
    else
        echo "fuzz.sh: warning: no seed corpus for $name under tests/corpus" >&2
    fi
    log="$build_dir/fuzz-$name.log"
    echo "== fuzz: $name for ${seconds} s (log: $log)"
    status=0
    "$binary" "${corpora[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" >"$log" 2>&1 || status=$?
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    summary+=("$(printf '%-24s %12s executions' "$name" "${runs:-?}")")
    if [[ $status -ne 0 ]]; then
        failed+=("$name")
        echo "fuzz.sh: $name FAILED (exit $status); the input is in $artifacts:" >&2
        ls -1 "$artifacts" >&2 || true
        grep -m 5 -E "ERROR|SUMMARY|deadly signal|timeout" "$log" >&2 || true
        echo "fuzz.sh: turn it into a test under tests/reliability/ before fixing it" >&2
    fi
done

echo "== fuzz: executions per target"
printf '%s\n' "${summary[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "== fuzz: failures in: ${failed[*]}" >&2
    exit 1
fi
echo "== fuzz: no crash, leak or hang"
