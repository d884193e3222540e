#!/bin/bash
# The game's own CPU through twenty seconds of play on Wayland beside the same on X11, in
# alternating pairs. A headless weston has no seat to press Play with, so here weston
# runs with its X11 backend, as a window of an Xvfb of its own, and the pointer reaches
# the game through it; the X11 run is the game alone on an Xvfb. Each run clicks the
# sky, sends Right (the pet then keeps clear of the falling clock and padlock, so the
# whole game runs), clicks Play, and reads the game's threads' run time from
# /proc/PID/task/*/schedstat over 10 s from 3 s in. Prints each run's milliseconds and
# each Wayland run over the X11 run of its pair. Needs bench/install-bench-packages.sh
# and python3. Run by hand:
#     bench/wayland_play.sh [GAME]    (GAME defaults to build/release/bin/pilemo)
# RUNS (3) sets the number of pairs.
set -euo pipefail

bench=$(cd "$(dirname "$0")" && pwd)
game=$(realpath -m "${1:-$bench/../build/release/bin/pilemo}")
readonly bench game runs=${RUNS:-3}
readonly play_button=(228 412) # the centre of B_play in the client area
work=$(mktemp -d)
started=()
stop_all() {
    local pid
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
    started=()
}
trap 'stop_all; rm -rf "$work"' EXIT INT TERM

# Each run is a subshell of its own, which keeps no trap: it ends what it started itself.
fail() {
    echo "wayland_play: $*" >&2
    stop_all
    exit 1
}

# The game's threads' run time so far, in nanoseconds.
run_time() {
    local task sum=0
    for task in /proc/"$1"/task/*/schedstat; do
        sum=$((sum + $(cut -d' ' -f1 "$task")))
    done
    echo "$sum"
}

# Where the game's client area stands on the display: the top-left corner of its teal sky.
client_area() {
    local shot=$work/shot.ppm tries=0
    until DISPLAY=$1 import -window root -depth 8 "ppm:$shot" 2>/dev/null && python3 - "$shot" <<'EOF'
import sys
data = open(sys.argv[1], 'rb').read()
header = data.split(b'\n', 3)
width, height = map(int, header[1].split())
pixels = header[3]
def sky(x, y):
    i = (y * width + x) * 3
    return pixels[i:i + 3] == b'\x00\x80\x80'
for y in range(height - 40):
    for x in range(width - 40):
        if sky(x, y) and all(sky(x + d, y) and sky(x, y + d) for d in range(1, 40)):
            print(x, y)
            sys.exit(0)
sys.exit(1)
EOF
    do
        ((++tries < 50)) || return 1
        sleep 0.2
    done
}

# Starts an Xvfb of its own and sets display.
start_x() {
    local fifo=$work/displayfd
    rm -f "$fifo" && mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    started+=("$!")
    read -r number <"$fifo" || fail "Xvfb did not start"
    display=:$number
}

# One run of KIND (x11, pixman or gl): the game's own CPU in milliseconds over 10 s of play.
one_run() {
    local kind=$1 pid
    start_x
    if [[ $kind == x11 ]]; then
        DISPLAY=$display "$game" >/dev/null 2>&1 &
        pid=$!
    else
        local runtime renderer=()
        runtime=$(mktemp -d -p "$work")
        [[ $kind == pixman ]] && renderer=(--use-pixman)
        DISPLAY=$display XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --width=1024 --height=768 \
            --socket=bench --idle-time=0 "${renderer[@]}" >/dev/null 2>&1 &
        started+=("$!")
        local tries=0
        until [[ -S $runtime/bench ]]; do
            ((++tries < 100)) || fail "weston did not start"
            sleep 0.1
        done
        env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=bench QT_QPA_PLATFORM=wayland "$game" >/dev/null 2>&1 &
        pid=$!
    fi
    started+=("$pid")
    local at x y
    at=$(client_area "$display") || fail "the game's window never showed on $display"
    read -r x y <<<"$at"
    # weston follows the pointer once it has entered its window, so it starts outside.
    DISPLAY=$display xdotool mousemove 1270 1020 sleep 0.3 mousemove $((x + 100)) $((y + 100)) sleep 0.3 click 1 key Right
    DISPLAY=$display xdotool mousemove $((x + play_button[0])) $((y + play_button[1])) click 1
    sleep 3
    local before after
    before=$(run_time "$pid")
    sleep 10
    after=$(run_time "$pid")
    stop_all
    echo $(((after - before) / 1000000))
}

for ((run = 1; run <= runs; ++run)); do
    x11=$(one_run x11) && pixman=$(one_run pixman) && gl=$(one_run gl) || exit 1
    echo "run $run: play, the game's own CPU in 10 s, ms: X11 $x11, weston pixman $pixman, weston GL $gl;" \
        "over X11: pixman $(awk -v a="$pixman" -v b="$x11" 'BEGIN { printf "%.2f", a / b }')," \
        "GL $(awk -v a="$gl" -v b="$x11" 'BEGIN { printf "%.2f", a / b }')"
done
