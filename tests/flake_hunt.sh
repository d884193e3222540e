#!/bin/sh
# Runs every test of the built program (the package test apart) ROUNDS times over, side
# by side, while half the machine's cores are kept busy and two workers keep the disk
# busy (as a first run's builds do), and prints each failure with its test's name and
# output. Build the dev preset first. Usage: tests/flake_hunt.sh [ROUNDS] [JOBS]
set -eu
cd "$(dirname "$0")/.."

rounds=${1:-20}
jobs=${2:-8}
build=build/dev
[ -f "$build/CTestTestfile.cmake" ] || { echo "flake_hunt: build the dev preset first" >&2; exit 2; }

cores=$(nproc)
load=$(( cores / 2 > 0 ? cores / 2 : 1 ))
logs=$(mktemp -d)
stress-ng --cpu "$load" --hdd 2 --temp-path "$logs" --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null; wait "$stress" 2>/dev/null; rm -rf "$logs"' EXIT INT TERM

echo "flake_hunt: $rounds rounds of the program tests, $jobs at a time, with $load of $cores cores and the disk busy"
failed_rounds=0
round=1
while [ "$round" -le "$rounds" ]; do
    log="$logs/round-$round.log"
    if ctest --test-dir "$build" -L program -E "^package$" -j "$jobs" --output-on-failure >"$log" 2>&1; then
        echo "round $round: passed ($(grep -o 'Total Test time (real) = *[0-9.]* sec' "$log" | grep -o '[0-9.]* sec'))"
    else
        failed_rounds=$(( failed_rounds + 1 ))
        echo "round $round: FAILED"
        sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' | sed 's/^/    /'
        echo "---- output of the failed tests, round $round ----"
        grep -v -E 'Test +#[0-9]+: .* Passed|^ *Start +[0-9]+:' "$log"
        echo "---- end of round $round ----"
    fi
    round=$(( round + 1 ))
done

echo "flake_hunt: $failed_rounds of $rounds rounds failed"
[ "$failed_rounds" -eq 0 ]
