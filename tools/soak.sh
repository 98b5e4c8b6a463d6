#!/usr/bin/env bash
# Soak: plays headless autoplay rounds for every seat count (2 to 4), computer count (0 to S-1)
# and replay setting (0 and 1) with several seeds, checks every round report with rules_check,
# and fails on any rule violation, non-zero exit, hang, missing round or sanitizer report.
#
#   tools/soak.sh                       bounded run for CI: 18 configurations x 120 rounds
#   tools/soak.sh --seeds 20 --rounds-per-config 5000     a long run (about 90 000 rounds)
#
# Options:
#   --build DIR               build with dominoes and rules_check (default: build/debug, the
#                             AddressSanitizer + UndefinedBehaviorSanitizer build)
#   --rounds-per-config N     rounds every configuration plays, spread over its seeds (120)
#   --seeds N                 seeds per configuration (3)
#   --first-seed N            first seed; configuration seeds are N, N+1, ... (1)
#   --jobs N                  games run at once (DOMINOES_JOBS or 4)
#   --timeout SECONDS         longest a single game may run before it counts as hung (600)
#   --keep DIR                keep every report and log in DIR (default: only failures, in a
#                             temporary folder that is printed)
set -euo pipefail
cd "$(dirname "$0")/.."

build="build/debug"
rounds_per_config=120
seeds=3
first_seed=1
jobs="${DOMINOES_JOBS:-4}"
timeout_seconds=600
keep=""

usage() {
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
    exit 2
}

number() { # name value
    if ! [[ "$2" =~ ^[0-9]+$ ]] || [ "$2" -lt 1 ]; then
        echo "soak: $1 needs a whole number of at least 1, got '$2'" >&2
        exit 2
    fi
}

while [ $# -gt 0 ]; do
    case "$1" in
    --build) build="${2:?--build needs a folder}"; shift 2 ;;
    --rounds-per-config) number "$1" "${2:-}"; rounds_per_config="$2"; shift 2 ;;
    --seeds) number "$1" "${2:-}"; seeds="$2"; shift 2 ;;
    --first-seed) number "$1" "${2:-}"; first_seed="$2"; shift 2 ;;
    --jobs) number "$1" "${2:-}"; jobs="$2"; shift 2 ;;
    --timeout) number "$1" "${2:-}"; timeout_seconds="$2"; shift 2 ;;
    --keep) keep="${2:?--keep needs a folder}"; shift 2 ;;
    -h | --help) usage ;;
    *) echo "soak: unknown option '$1'" >&2; usage ;;
    esac
done

game="$build/dominoes"
checker="$build/rules_check"
for program in "$game" "$checker"; do
    if [ ! -x "$program" ]; then
        echo "soak: $program is missing; build it first (cmake --preset debug &&" \
            "cmake --build --preset debug), or name another build with --build" >&2
        exit 2
    fi
done

work="${keep:-$(mktemp -d "${TMPDIR:-/tmp}/dominoes-soak.XXXXXX")}"
mkdir -p "$work"
rounds_per_run=$(((rounds_per_config + seeds - 1) / seeds))

# No window, no sound, nothing written outside the work folder; sanitizers stop at the first
# report and say so on standard error.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
export XDG_DATA_HOME="$work/xdg"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# One game: its own data folder (the replay setting is stored there), its report and its log.
# Prints one result line; the files of a passing game are removed unless --keep was given.
play_one() {
    local seats="$1" computers="$2" replay="$3" seed="$4"
    local name="s${seats}-c${computers}-r${replay}-seed${seed}"
    local report="$work/$name.jsonl" log="$work/$name.log" check="$work/$name.check"
    local status=0 problems=()
    mkdir -p "$work/$name.data"
    timeout --kill-after=10 "$timeout_seconds" "$game" --headless --autoplay \
        --rounds "$rounds_per_run" --seats "$seats" --computers "$computers" \
        --replay "$replay" --seed "$seed" --data-dir "$work/$name.data" --lang en \
        --report "$report" >/dev/null 2>"$log" || status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        problems+=("hung: no end after ${timeout_seconds}s")
    elif [ "$status" -ne 0 ]; then
        problems+=("exit code $status")
    fi
    if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: .*Sanitizer' "$log"; then
        problems+=("sanitizer report in $log")
    fi
    local lines=0
    [ -f "$report" ] && lines=$(wc -l <"$report")
    if [ "$lines" -ne "$rounds_per_run" ]; then
        problems+=("$lines of $rounds_per_run rounds reported")
    fi
    if [ -f "$report" ] && ! "$checker" "$report" >"$check" 2>&1; then
        problems+=("$(grep -c '' "$check" | awk '{print $1 - 1}') rule violations")
    fi
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok   $name $lines rounds"
        [ -n "$keep" ] || rm -rf "$report" "$log" "$check" "$work/$name.data"
    else
        local joined
        joined=$(printf '%s; ' "${problems[@]}")
        echo "FAIL $name: ${joined%; }"
    fi
}

configurations() {
    local seats computers replay index
    for seats in 2 3 4; do
        for ((computers = 0; computers < seats; computers++)); do
            for replay in 0 1; do
                for ((index = 0; index < seeds; index++)); do
                    echo "$seats $computers $replay $((first_seed + index))"
                done
            done
        done
    done
}

echo "soak: $(configurations | wc -l) games of $rounds_per_run rounds with $game," \
    "$jobs at a time; files in $work"
results="$work/results.txt"
: >"$results"
started=$(date +%s)
running=0
while read -r seats computers replay seed; do
    play_one "$seats" "$computers" "$replay" "$seed" >>"$results" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done < <(configurations)
wait

sort "$results"
passed=$(grep -c '^ok' "$results" || true)
failed=$(grep -c '^FAIL' "$results" || true)
rounds=$(awk '$1 == "ok" { total += $3 } END { print total + 0 }' "$results")
echo "soak: $passed games passed ($rounds rounds), $failed failed, in $(($(date +%s) - started))s"
if [ "$failed" -gt 0 ]; then
    # The first violations of each failing game, so that a CI log shows what broke.
    for check in "$work"/*.check; do
        [ -s "$check" ] || continue
        grep -v '^rules_check:' "$check" | head -n 3
    done
    echo "soak: reports, logs and checker output of the failing games are in $work" >&2
    exit 1
fi
[ -n "$keep" ] || rm -rf "$work"
