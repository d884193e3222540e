#!/bin/bash
# The game as a whole, beside a bare Qt window with the same widgets, each under its own
# Xvfb: the first frame, the memory, and the CPU and wakeups of all threads while the pet
# walks and during play time, with the ratios to the bare window. Beside them the bare
# window repaints the pet's 38x32 rectangle five times a second, with and without X's
# shared-memory images: the floor that Qt itself sets for a walking step. Run by hand:
#     bench/whole_program.sh [GAME]    (GAME defaults to build/release/bin/pilemo)
set -euo pipefail

bench=$(cd "$(dirname "$0")" && pwd)
game=$(realpath -m "${1:-$bench/../build/release/bin/pilemo}")
tools=$bench/../build/whole_program
readonly bench game tools
readonly runs=5 launches=21 window_s=20 hatch_s=6 steps_per_s=5
readonly play_button=(228 412) # the centre of B_play in the client area

# shellcheck source=x_bench.sh
source "$bench/x_bench.sh"

rss_kb() {
    awk '/^VmRSS/ {print $2}' /proc/"$1"/status
}

click_play() {
    DISPLAY=$1 xdotool mousemove --window "$2" "${play_button[@]}" click 1
}

# First frames, alternating which program starts first, one at a time on one server.
first_frames() {
    start_server
    local display=$server_display i name
    for ((i = 0; i < launches; ++i)); do
        local order=(game bare)
        ((i % 2)) && order=(bare game)
        for name in "${order[@]}"; do
            if [[ $name == game ]]; then launch "$display" "$game"; else launch "$display" "$tools/bare_window"; fi
            record "first.$name" "$first_ms"
            stop "$pid" "$launcher"
            sleep 0.3
        done
    done
    stop "$server_pid"
    echo "first frame, ms: game $(paste -sd' ' "$work/first.game"); bare $(paste -sd' ' "$work/first.bare")"
}

# One run: the four programs side by side, each on its own server, through walking and play.
one_run() {
    local name
    declare -gA pids servers windows launchers displays
    names=(bare floor floor_noshm game)
    for name in "${names[@]}"; do
        start_server
        servers[$name]=$server_pid
        case $name in
            bare) launch "$server_display" "$tools/bare_window" ;;
            floor) launch "$server_display" "$tools/bare_window" floor ;;
            floor_noshm) launch "$server_display" /usr/bin/env QT_XCB_NO_MITSHM=1 "$tools/bare_window" floor ;;
            game) launch "$server_display" "$game" ;;
        esac
        pids[$name]=$pid
        windows[$name]=$window
        launchers[$name]=$launcher
        displays[$name]=$server_display
    done
    sleep "$hatch_s"
    measure walk "$window_s"
    for name in "${names[@]}"; do
        record "rss.$name" "$(rss_kb "${pids[$name]}")"
    done
    # Play time on a fresh game: the pet, sent right while it hatches, keeps clear of the
    # falling clock and padlock, so the whole 20 s game runs and is measured.
    stop "${pids[game]}" "${launchers[game]}"
    launch "${displays[game]}" "$game"
    pids[game]=$pid
    windows[game]=$window
    launchers[game]=$launcher
    DISPLAY=${displays[game]} xdotool windowfocus --sync "$window" key Right
    click_play "${displays[game]}" "${windows[game]}"
    click_play "${displays[bare]}" "${windows[bare]}"
    measure play 19.5
    for name in "${names[@]}"; do
        stop "${pids[$name]}" "${launchers[$name]}"
        stop "${servers[$name]}"
    done
    echo "run $1: walking CPU % game $(last walk.game.cpu), floor $(last walk.floor.cpu)," \
        "floor without MIT-SHM $(last walk.floor_noshm.cpu); walking wakeups/s game $(last walk.game.wps);" \
        "play CPU % game $(last play.game.cpu)"
}

# The median of a metric, divided by SCALE, with DIGITS decimals.
shown() {
    awk -v v="$(median "$1")" -v d="$2" -v s="$3" 'BEGIN {printf "%." d "f", v / s}'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'
}

# One row: LABEL METRIC DIGITS SCALE OTHER...; the game's figure, then each other
# program's with the game's ratio to it. METRIC names the program with a *.
compare() {
    local label=$1 metric=$2 digits=$3 scale=$4 other mine theirs cells=()
    shift 4
    mine=$(shown "${metric/\*/game}" "$digits" "$scale")
    for other; do
        theirs=$(shown "${metric/\*/$other}" "$digits" "$scale")
        cells+=("$theirs" "$(ratio "$mine" "$theirs")")
    done
    printf '%-38s %10s' "$label" "$mine"
    printf ' %10s %10s' "${cells[@]}"
    echo
}

report() {
    local phase
    echo
    echo "Medians of $runs runs (first frame: $launches launches each) for $game"
    printf '%-38s %10s %10s %10s\n' "" game bare game/bare
    compare "first frame, ms" "first.*" 1 1 bare
    compare "RSS, MB" "rss.*" 1 1024 bare
    for phase in walk play; do
        compare "$phase: CPU, % of one core" "$phase.*.cpu" 3 1 bare
        compare "$phase: wakeups/s, all threads" "$phase.*.wps" 1 1 bare
        compare "$phase: its X server's CPU, % of one core" "$phase.*.xcpu" 3 1 bare
    done
    echo "RSS above the bare window: $(awk -v a="$(median rss.game)" -v b="$(median rss.bare)" \
        'BEGIN {printf "%.2f", (a - b) / 1024}') MB"
    echo
    echo "Walking step ($steps_per_s a second) against the floor, the bare window repainting 38x32 as often"
    echo "(and the same with QT_XCB_NO_MITSHM=1, which sends the pixels over the X socket instead)"
    printf '%-38s %10s %10s %10s %10s %10s\n' "" game floor game/floor "no MIT-SHM" game/that
    compare "CPU per step or repaint, us" "walk.*.ns" 0 $((steps_per_s * 1000)) floor floor_noshm
    compare "walk: CPU, % of one core" "walk.*.cpu" 3 1 floor floor_noshm
    compare "walk: wakeups/s, all threads" "walk.*.wps" 1 1 floor floor_noshm
    compare "walk: its X server's CPU, % of one core" "walk.*.xcpu" 3 1 floor floor_noshm
    compare "RSS, MB" "rss.*" 1 1024 floor floor_noshm
}

[[ -x $game ]] || fail "no game program at $game"
build_tools
first_frames
for ((run = 1; run <= runs; ++run)); do
    one_run "$run"
done
report
