#!/bin/bash
# The game as a whole, beside a bare Qt window with the same widgets, each under its own
# Xvfb: the first frame, the memory, and the CPU and wakeups of all threads while the pet
# walks and during play time, with the ratios to the bare window. A third program, the
# bare window repainting the pet's 38x32 rectangle five times a second, shows the floor
# that Qt itself sets for a walking step. Run by hand on an otherwise quiet machine:
#     bench/whole_program.sh [GAME]    (GAME defaults to build/release/bin/pilemo)
set -euo pipefail

bench=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "${1:-$bench/../build/release/bin/pilemo}")
tools=$bench/../build/whole_program
readonly bench game tools
readonly runs=5 launches=11 window_s=20 hatch_s=6 steps_per_s=5
readonly play_button=(228 412) # the centre of B_play in the client area

work=$(mktemp -d)
started=() # the processes still to end, by id
serial=0   # names each server's display file and each launcher's pipe
cleanup() {
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "whole_program: $*" >&2
    cat "$work/log" >&2 2>/dev/null || true
    exit 1
}

# Starts an Xvfb of its own; sets server_display and server_pid.
start_server() {
    local file=$work/display.$((++serial))
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$file" >/dev/null 2>>"$work/log" &
    server_pid=$!
    started+=("$server_pid")
    local tries=0
    until [[ -s $file ]]; do
        ((++tries < 200)) || fail "Xvfb did not start"
        sleep 0.05
    done
    server_display=:$(<"$file")
}

# Starts a program on a display and waits for its egg; sets pid, window, first_ms, launcher.
launch() {
    local display=$1
    shift
    local fifo=$work/launch.$((++serial))
    mkfifo "$fifo"
    DISPLAY=$display "$tools/first_frame" "$@" >"$fifo" 2>>"$work/log" &
    launcher=$!
    started+=("$launcher")
    read -r pid window first_ms <"$fifo" || fail "$1 showed no egg"
    started+=("$pid")
}

# Ends a process this script started (a server, or a program and the launcher that waits for it).
stop() {
    kill "$1" 2>/dev/null || true
    wait "${2:-$1}" 2>/dev/null || true
    local kept=() p
    for p in "${started[@]}"; do
        [[ $p == "$1" || $p == "${2:-$1}" ]] || kept+=("$p")
    done
    started=("${kept[@]}")
}

# The CPU time in nanoseconds and the context switches of all of a process's threads.
sample() {
    local ns switches
    ns=$(cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%.0f", ns}')
    switches=$(cat /proc/"$1"/task/*/status 2>/dev/null \
        | awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {printf "%.0f", n}')
    echo "$ns $switches"
}

rss_kb() {
    awk '/^VmRSS/ {print $2}' /proc/"$1"/status
}

record() {
    echo "$2" >>"$work/$1"
}

median() {
    sort -g "$work/$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# Measures every program and server over window_s seconds; records PHASE.NAME.{cpu,wps,xcpu,ns}.
measure() {
    local phase=$1 name ns switches xns ns0 switches0 xns0 seconds
    local -A before server_before
    local start=$EPOCHREALTIME
    for name in "${names[@]}"; do
        before[$name]=$(sample "${pids[$name]}")
        server_before[$name]=$(sample "${servers[$name]}")
    done
    sleep "$window_s"
    for name in "${names[@]}"; do
        [[ -d /proc/${pids[$name]} ]] || fail "$name ended during $phase"
        read -r ns switches < <(sample "${pids[$name]}")
        read -r xns _ < <(sample "${servers[$name]}")
        read -r ns0 switches0 <<<"${before[$name]}"
        read -r xns0 _ <<<"${server_before[$name]}"
        seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {print b - a}')
        record "$phase.$name.ns" "$(awk -v n=$((ns - ns0)) -v s="$seconds" 'BEGIN {print n / s}')"
        record "$phase.$name.cpu" "$(awk -v n=$((ns - ns0)) -v s="$seconds" 'BEGIN {print n / s / 1e7}')"
        record "$phase.$name.wps" "$(awk -v n=$((switches - switches0)) -v s="$seconds" 'BEGIN {print n / s}')"
        record "$phase.$name.xcpu" "$(awk -v n=$((xns - xns0)) -v s="$seconds" 'BEGIN {print n / s / 1e7}')"
    done
}

click_play() {
    DISPLAY=$1 xdotool mousemove --window "$2" "${play_button[@]}" click 1
}

build_tools() {
    cmake -S "$bench/whole_program" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$work/log" 2>&1 \
        || fail "cannot configure the helpers"
    cmake --build "$tools" -j 2 >>"$work/log" 2>&1 || fail "cannot build the helpers"
    : >"$work/log"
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

# One run: the three programs side by side, each on its own server, through walking and play.
one_run() {
    local name
    declare -gA pids servers windows launchers
    names=(bare floor game)
    for name in "${names[@]}"; do
        start_server
        servers[$name]=$server_pid
        case $name in
            bare) launch "$server_display" "$tools/bare_window" ;;
            floor) launch "$server_display" "$tools/bare_window" floor ;;
            game) launch "$server_display" "$game" ;;
        esac
        pids[$name]=$pid
        windows[$name]=$window
        launchers[$name]=$launcher
        displays[$name]=$server_display
    done
    sleep "$hatch_s"
    measure walk
    for name in "${names[@]}"; do
        record "rss.$name" "$(rss_kb "${pids[$name]}")"
    done
    click_play "${displays[game]}" "${windows[game]}"
    click_play "${displays[bare]}" "${windows[bare]}"
    measure play
    for name in "${names[@]}"; do
        stop "${pids[$name]}" "${launchers[$name]}"
        stop "${servers[$name]}"
    done
    echo "run $1: walking CPU % game $(tail -1 "$work/walk.game.cpu"), floor $(tail -1 "$work/walk.floor.cpu");" \
        "wakeups/s game $(tail -1 "$work/walk.game.wps"); play CPU % game $(tail -1 "$work/play.game.cpu")"
}

row() {
    printf '%-34s %10s %10s %10s\n' "$@"
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'
}

fixed() {
    awk -v v="$1" -v d="$2" 'BEGIN {printf "%." d "f", v}'
}

report() {
    local m
    echo
    echo "Medians of $runs runs (first frame: $launches launches each) for $game"
    row "" game bare game/bare
    local ff_game ff_bare
    ff_game=$(median first.game)
    ff_bare=$(median first.bare)
    row "first frame, ms" "$(fixed "$ff_game" 1)" "$(fixed "$ff_bare" 1)" "$(ratio "$ff_game" "$ff_bare")"
    local rss_game rss_bare
    rss_game=$(median rss.game)
    rss_bare=$(median rss.bare)
    row "RSS, MB" "$(fixed "$(awk -v k="$rss_game" 'BEGIN {print k / 1024}')" 1)" \
        "$(fixed "$(awk -v k="$rss_bare" 'BEGIN {print k / 1024}')" 1)" "$(ratio "$rss_game" "$rss_bare")"
    row "  RSS above bare, MB" "$(fixed "$(awk -v a="$rss_game" -v b="$rss_bare" 'BEGIN {print (a - b) / 1024}')" 2)"
    for m in walk play; do
        local cpu_game cpu_bare wps_game wps_bare x_game x_bare
        cpu_game=$(median "$m.game.cpu")
        cpu_bare=$(median "$m.bare.cpu")
        wps_game=$(median "$m.game.wps")
        wps_bare=$(median "$m.bare.wps")
        x_game=$(median "$m.game.xcpu")
        x_bare=$(median "$m.bare.xcpu")
        row "$m: CPU, % of one core" "$(fixed "$cpu_game" 3)" "$(fixed "$cpu_bare" 3)" "$(ratio "$cpu_game" "$cpu_bare")"
        row "$m: wakeups/s, all threads" "$(fixed "$wps_game" 1)" "$(fixed "$wps_bare" 1)" "$(ratio "$wps_game" "$wps_bare")"
        row "$m: its Xvfb's CPU, % of one core" "$(fixed "$x_game" 3)" "$(fixed "$x_bare" 3)" "$(ratio "$x_game" "$x_bare")"
    done
    local step floor_repaint
    step=$(awk -v ns="$(median walk.game.ns)" -v r="$steps_per_s" 'BEGIN {print ns / r / 1000}')
    floor_repaint=$(awk -v ns="$(median walk.floor.ns)" -v r="$steps_per_s" 'BEGIN {print ns / r / 1000}')
    echo
    echo "Walking step ($steps_per_s a second): walking CPU / steps"
    row "" game floor game/floor
    row "CPU per step or repaint, us" "$(fixed "$step" 0)" "$(fixed "$floor_repaint" 0)" "$(ratio "$step" "$floor_repaint")"
    row "walk: CPU, % of one core" "$(fixed "$(median walk.game.cpu)" 3)" "$(fixed "$(median walk.floor.cpu)" 3)" \
        "$(ratio "$(median walk.game.cpu)" "$(median walk.floor.cpu)")"
    row "walk: wakeups/s, all threads" "$(fixed "$(median walk.game.wps)" 1)" "$(fixed "$(median walk.floor.wps)" 1)" \
        "$(ratio "$(median walk.game.wps)" "$(median walk.floor.wps)")"
    row "walk: its Xvfb's CPU, % of one core" "$(fixed "$(median walk.game.xcpu)" 3)" \
        "$(fixed "$(median walk.floor.xcpu)" 3)" "$(ratio "$(median walk.game.xcpu)" "$(median walk.floor.xcpu)")"
    row "RSS, MB" "$(fixed "$(awk -v k="$rss_game" 'BEGIN {print k / 1024}')" 1)" \
        "$(fixed "$(awk -v k="$(median rss.floor)" 'BEGIN {print k / 1024}')" 1)"
}

[[ -x $game ]] || fail "no game program at $game"
build_tools
declare -A displays
first_frames
for ((run = 1; run <= runs; ++run)); do
    one_run "$run"
done
report
