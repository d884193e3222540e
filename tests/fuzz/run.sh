#!/bin/sh
# Fuzzes the picture store with one format for a while, then replays the corpus it grew
# and names its slowest input.
#
#     tests/fuzz/run.sh bmp|ico SECONDS [libFuzzer options...]
#
# Needs clang 14 with its fuzzer runtime; on Debian: apt-get install clang libclang-rt-14-dev.
# Builds with the fuzz preset into build/fuzz. The corpus grows in build/fuzz/<format>/corpus;
# inputs that crashed land in build/fuzz/<format>/crashes, and each one becomes a row of
# the broken-picture table in tests/logic/broken_picture_test.cpp.
set -eu

if [ $# -lt 2 ] || { [ "$1" != bmp ] && [ "$1" != ico ]; }; then
    echo "usage: $0 bmp|ico SECONDS [libFuzzer options...]" >&2
    exit 2
fi
format=$1
seconds=$2
shift 2

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/fuzz
work=$build/$format
cd "$root"
# The picture converter runs at build time under the sanitizers too; Qt's own
# allocations kept until exit are not its fault.
ASAN_OPTIONS=detect_leaks=0 cmake --preset fuzz >/dev/null
ASAN_OPTIONS=detect_leaks=0 cmake --build --preset fuzz --target pilemo_fuzz_"$format" pilemo_fuzz_seeds >/dev/null

mkdir -p "$work/corpus" "$work/crashes"
rm -rf "$work/seeds"
ASAN_OPTIONS=detect_leaks=0 "$build/tests/fuzz/pilemo_fuzz_seeds" "$format" "$build/share/games/pilemo" "$work/seeds"

# The inputs are written to a file each run: keep them in memory where it can.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    TMPDIR=/dev/shm
    export TMPDIR
fi

status=0
"$build/tests/fuzz/pilemo_fuzz_$format" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$work/crashes/" "$@" "$work/corpus" "$work/seeds" \
    2>"$work/fuzz.log" || status=$?
grep -E '^(#[0-9]+ +DONE|stat::|==[0-9]+==|SUMMARY|Done)' "$work/fuzz.log" || true

# Each input once more, alone, to find the slowest (times under the sanitizers).
find "$work/corpus" "$work/seeds" -type f -print0 \
    | xargs -0 -n 200 "$build/tests/fuzz/pilemo_fuzz_$format" 2>&1 \
    | sed -n 's/^Executed \(.*\) in \([0-9]*\) ms$/\2 \1/p' | sort -n | tail -n 3 \
    | while read -r ms input; do echo "slow input: $ms ms $input"; done
echo "crashes: $(find "$work/crashes" -type f | wc -l) in $work/crashes"
exit $status
