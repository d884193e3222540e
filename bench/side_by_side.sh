#!/bin/bash
# What a user pays for the game beside what they pay for other programs on the same
# desktop: the game (and, when given, another build of it, such as the one before a
# change, and any further builds), a bare Qt window repainting the same rectangles, a
# bare Xlib window putting them (the physical floor), oneko and xpenguins, each under its
# own Xvfb; and on Wayland, each under a headless weston of its own, the game and its
# other builds, the bare Qt window and a plain wl_shm client attaching one buffer with
# the same damage (the Wayland floor), with weston's pixman renderer, which holds a
# client's buffer until the next one comes, and its GL renderer (llvmpipe), which
# releases it once copied, as desktops' compositors do. For walking and for play time
# it prints each program's own CPU, its server's (the X server's or weston's) and their
# sum per step or tick, each as a ratio to the game, as medians of the runs; then the
# first frame, and the ratios of each build on Wayland to itself on X11. Needs
# bench/install-bench-packages.sh once. Run by hand:
#     bench/side_by_side.sh [GAME [BEFORE [BUILD...]]]    (GAME defaults to build/release/bin/pilemo)
# RUNS (9) and LAUNCHES (21 first frames of each) change how many samples it takes.
set -euo pipefail

bench=$(cd "$(dirname "$0")" && pwd)
game=$(realpath -m "${1:-$bench/../build/release/bin/pilemo}")
others=()
for other in "${@:2}"; do
    others+=("$(realpath -m "$other")")
done
tools=$bench/../build/whole_program
readonly bench game others tools
readonly runs=${RUNS:-9} launches=${LAUNCHES:-21} walk_s=20 play_s=19.5 hatch_s=6
readonly play_button=(228 412) # the centre of B_play in the client area
readonly oneko=/usr/games/oneko

# shellcheck source=x_bench.sh
source "$bench/x_bench.sh"

# Steps (or frames) a second of each program while walking: the game's pet and the
# floors step every 200 ms, oneko every 125 ms, xpenguins draws a frame every 60 ms.
declare -A walk_rate=([game]=5 [qt]=5 [xlib]=5 [oneko_idle]=8 [oneko_chasing]=8 [xpenguins]=16.667
    [wl_qt]=5 [wl_floor]=5 [gl_qt]=5 [gl_floor]=5)
readonly play_rate=100 # the falling objects' ticks a second
declare -A label=([game]="the game" [qt]="bare Qt window"
    [xlib]="Xlib floor (XPutImage)" [oneko_idle]="oneko, idle" [oneko_chasing]="oneko, chasing"
    [xpenguins]="xpenguins, 8 toons"
    [wl_qt]="bare Qt, weston pixman" [wl_floor]="wl_shm floor, pixman"
    [gl_qt]="bare Qt, weston GL" [gl_floor]="wl_shm floor, GL")
# Where each build runs on Wayland: wl_NAME under weston's pixman renderer, gl_NAME
# under its GL renderer.
declare -A renderer_label=([wl]="weston pixman" [gl]="weston GL")
renderer_of() {
    case $1 in
        wl_*) echo pixman ;;
        gl_*) echo gl ;;
    esac
}

# The builds after the game are named before, build3, build4 and so on.
declare -A program=([game]=$game)
builds=()
for ((i = 0; i < ${#others[@]}; ++i)); do
    name=$( ((i == 0)) && echo before || echo "build$((i + 2))")
    builds+=("$name")
    program[$name]=${others[i]}
    walk_rate[$name]=5
    label[$name]=$( ((i == 0)) && echo "the game before" || echo "build $((i + 2))")
done
readonly builds
for name in game "${builds[@]}"; do
    walk_rate[wl_$name]=5 walk_rate[gl_$name]=5
    label[wl_$name]="${label[$name]}, weston pixman"
    label[gl_$name]="${label[$name]}, weston GL"
done

games() {
    echo game
    printf '%s\n' "${builds[@]}"
}

program_of() {
    echo "${program[${1#[wg]l_}]}"
}

# The rows on Wayland, with RENDERER (wl or gl) before each name, as in walking and play.
wayland_rows() {
    local renderer=$1 phase=$2 name
    for name in $( [[ $phase == walk ]] && games) qt floor; do
        echo "${renderer}_$name"
    done
}

# Starts a program that draws no egg (a desktop pet on the root window); sets pid.
spawn() {
    local display=$1
    shift
    DISPLAY=$display "$@" >/dev/null 2>>"$work/log" &
    pid=$!
    started+=("$pid")
}

# Starts NAME on a server of its own for PHASE (walk or play); sets pids, servers, displays.
start_program() {
    local name=$1 phase=$2
    if [[ -n $(renderer_of "$name") ]]; then
        start_on_wayland "$name" "$phase"
        return
    fi
    start_server
    servers[$name]=$server_pid
    displays[$name]=$server_display
    launchers[$name]=
    case $name in
        game | before | build*) launch "$server_display" "$(program_of "$name")" ;;
        qt) launch "$server_display" "$tools/bare_window" "$([[ $phase == play ]] && echo play || echo floor)" ;;
        xlib) launch "$server_display" "$tools/xlib_floor" "$phase" ;;
        oneko_idle | oneko_chasing) spawn "$server_display" "$oneko" ;;
        xpenguins) spawn "$server_display" xpenguins -q ;;
    esac
    pids[$name]=$pid
    [[ $name == oneko_* || $name == xpenguins ]] || launchers[$name]=$launcher
    if [[ -n ${program[$name]:-} && $phase == play ]]; then
        # Sent right while it hatches, the pet keeps clear of the falling clock and
        # padlock, so the whole 20 s game runs and is measured.
        DISPLAY=$server_display xdotool windowfocus --sync "$window" key Right
        DISPLAY=$server_display xdotool mousemove --window "$window" "${play_button[@]}" click 1
    fi
}

# Starts NAME on a weston of its own with its renderer, for PHASE; sets pids and servers.
start_on_wayland() {
    local name=$1 phase=$2
    start_compositor "$(renderer_of "$name")"
    servers[$name]=$server_pid
    launchers[$name]=
    case ${name#[wg]l_} in
        qt) launch_wayland "$server_runtime" "$tools/bare_window" "$([[ $phase == play ]] && echo play || echo floor)" ;;
        floor) launch_wayland "$server_runtime" "$tools/wayland_floor" "$phase" ;;
        *) launch_wayland "$server_runtime" "$(program_of "$name")" ;;
    esac
    pids[$name]=$pid
}

stop_all() {
    local name
    for name in "${names[@]}"; do
        stop "${pids[$name]}" "${launchers[$name]:-${pids[$name]}}"
        stop "${servers[$name]}"
    done
}

# Keeps oneko running: the pointer jumps between far corners every two seconds.
chase() {
    while :; do
        DISPLAY=$1 xdotool mousemove 600 440
        sleep 2
        DISPLAY=$1 xdotool mousemove 20 20
        sleep 2
    done
}

one_run() {
    local name
    declare -gA pids servers displays launchers
    names=($(games) qt xlib oneko_idle oneko_chasing xpenguins $(wayland_rows wl walk) $(wayland_rows gl walk))
    for name in "${names[@]}"; do
        start_program "$name" walk
    done
    chase "${displays[oneko_chasing]}" >/dev/null 2>&1 &
    local chaser=$!
    started+=("$chaser")
    sleep "$hatch_s"
    measure walk "$walk_s"
    stop "$chaser"
    stop_all
    names=($(games) qt xlib $(wayland_rows wl play) $(wayland_rows gl play))
    for name in "${names[@]}"; do
        start_program "$name" play
    done
    measure play "$play_s"
    stop_all
    local summary="run $1:" phase
    for phase in walk play; do
        summary+=" $phase us a step/tick with X: game $(per_step "$phase" game "$(last "$phase.game.ns")" "$(last "$phase.game.xns")")"
        for name in "${builds[@]}"; do
            summary+=", $name $(per_step "$phase" "$name" "$(last "$phase.$name.ns")" "$(last "$phase.$name.xns")")"
        done
        summary+=";"
    done
    summary+=" walk, the game's own CPU on weston pixman over X11: $(awk -v a="$(last walk.wl_game.ns)" -v b="$(last walk.game.ns)" 'BEGIN {printf "%.2f", a / b}')"
    echo "$summary"
}

# First frames, one program at a time on one server, the order turning at every launch.
first_frames() {
    start_server
    local display=$server_display i j name order
    order=($(games) qt)
    for ((i = 0; i < launches; ++i)); do
        for ((j = 0; j < ${#order[@]}; ++j)); do
            name=${order[(i + j) % ${#order[@]}]}
            if [[ $name == qt ]]; then launch "$display" "$tools/bare_window"; else launch "$display" "$(program_of "$name")"; fi
            record "first.$name" "$first_ms"
            stop "$pid" "$launcher"
            sleep 0.3
        done
    done
    stop "$server_pid"
}

# Microseconds a step (walk) or tick (play) from CPU ns a second: PHASE NAME NS [NS...].
per_step() {
    local phase=$1 name=$2 rate
    shift 2
    rate=$([[ $phase == play ]] && echo "$play_rate" || echo "${walk_rate[$name]}")
    awk -v r="$rate" -v list="$*" 'BEGIN {n = split(list, v, " "); s = 0; for (i = 1; i <= n; ++i) s += v[i]; printf "%.0f", s / r / 1000}'
}

# The median over the runs of the per-step cost of PART (own, x or sum) of NAME in PHASE.
median_step() {
    local phase=$1 name=$2 part=$3 file=$work/$1.$2.$3 i own x
    : >"$file"
    paste "$work/$phase.$name.ns" "$work/$phase.$name.xns" | while read -r own x; do
        case $part in
            own) per_step "$phase" "$name" "$own" ;;
            x) per_step "$phase" "$name" "$x" ;;
            sum) per_step "$phase" "$name" "$own" "$x" ;;
        esac
        echo
    done >"$file"
    median "$phase.$name.$part"
}

# The median over the runs of NAME's sum per step divided by OTHER's, in the same run;
# with a fourth word, second, per second instead of per step, or own, the programs' own
# CPU per step without their servers'.
median_ratio() {
    local phase=$1 name=$2 other=$3 per=${4:-step}
    paste "$work/$phase.$name.ns" "$work/$phase.$name.xns" "$work/$phase.$other.ns" "$work/$phase.$other.xns" \
        | awk -v rn="${walk_rate[$name]}" -v ro="${walk_rate[$other]}" -v whole=$([[ $phase == play || $per == second ]] && echo 1 || echo 0) \
            -v own=$([[ $per == own ]] && echo 1 || echo 0) \
            '{ if (whole) { rn = ro = 1 } if (own) { $2 = $4 = 0 } print (($1 + $2) / rn) / (($3 + $4) / ro) }' \
            >"$work/ratio.$phase.$name.$other.$per"
    awk -v v="$(median "ratio.$phase.$name.$other.$per")" 'BEGIN {printf "%.2f", v}'
}

# The median over the runs of NAME's own and X CPU in PHASE, in ms a second.
median_per_second() {
    paste "$work/$1.$2.ns" "$work/$1.$2.xns" | awk '{print ($1 + $2) / 1e6}' >"$work/$1.$2.persecond"
    awk -v v="$(median "$1.$2.persecond")" 'BEGIN {printf "%.2f", v}'
}

# The smallest and the largest over the runs of the last ratio median_ratio took, as PHASE NAME OTHER PER.
ratio_spread() {
    sort -g "$work/ratio.$1.$2.$3.${4:-step}" | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.2f..%.2f", lo, hi}'
}

# A ratio's median over the runs and, in brackets, its smallest and largest: PHASE NAME OTHER [second|own].
ratio_line() {
    local v
    v=$(median_ratio "$@")
    echo "$v ($(ratio_spread "$@"))"
}

# The median over the runs of the game's RSS less that of build NAME, in the same run, in kB.
rss_difference() {
    paste "$work/$1.game.rss" "$work/$1.$2.rss" | awk '{print $1 - $2}' >"$work/$1.rss.difference.$2"
    median "$1.rss.difference.$2"
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'
}

table() {
    local phase=$1 heading=$2 name own x sum own0 x0 sum0 wakes
    shift 2
    echo
    printf '%-30s %8s %6s %8s %6s %8s %6s %16s %8s %8s\n' "$heading" "own us" "xgame" "srv us" "xgame" "sum us" "xgame" \
        "wakeups/s own/srv" "ms/s" "RSS kB"
    own0=$(median_step "$phase" game own)
    x0=$(median_step "$phase" game x)
    sum0=$(median_step "$phase" game sum)
    for name; do
        own=$(median_step "$phase" "$name" own)
        x=$(median_step "$phase" "$name" x)
        sum=$(median_step "$phase" "$name" sum)
        wakes=$(awk -v a="$(median "$phase.$name.wps")" -v b="$(median "$phase.$name.xwps")" 'BEGIN {printf "%.0f / %.0f", a, b}')
        printf '%-30s %8s %6s %8s %6s %8s %6s %16s %8s %8s\n' "${label[$name]}" "$own" "$(ratio "$own" "$own0")" \
            "$x" "$(ratio "$x" "$x0")" "$sum" "$(ratio "$sum" "$sum0")" "$wakes" "$(median_per_second "$phase" "$name")" \
            "$(median "$phase.$name.rss")"
    done
}

report() {
    local name
    echo
    echo "Medians of $runs runs; each program under its own Xvfb or headless weston; own = the"
    echo "program's threads, srv = its X server or weston, from /proc/PID/task/*/schedstat; xgame ="
    echo "the figure over the game's (on X11); ms/s = own and server CPU a second; RSS = the"
    echo "program's resident set at the end of the phase."
    table walk "walking, per step" $(games) qt xlib oneko_idle oneko_chasing xpenguins $(wayland_rows wl walk) \
        $(wayland_rows gl walk)
    table play "play time, per 10 ms tick" $(games) qt xlib $(wayland_rows wl play) $(wayland_rows gl play)
    echo
    printf '%-26s %8s %8s\n' "first frame ($launches each)" "ms" "xbare"
    for name in $(games) qt; do
        printf '%-26s %8s %8s\n' "${label[$name]}" "$(awk -v v="$(median "first.$name")" 'BEGIN {printf "%.1f", v}')" \
            "$(ratio "$(median "first.$name")" "$(median first.qt)")"
    done
    echo
    echo "Ratios in the same run (median over the runs, smallest..largest), own and X together:"
    echo "  play, the game over the Xlib floor, per tick: $(ratio_line play game xlib)"
    echo "  play, the game over the bare Qt window, per tick: $(ratio_line play game qt)"
    echo "  walking, the game over oneko idle, per second: $(ratio_line walk game oneko_idle second)"
    for name in "${builds[@]}"; do
        echo "  ${label[$name]} is $(program_of "$name")"
        echo "  play, the game over ${label[$name]}: $(ratio_line play game "$name")"
        echo "  walking, the game over ${label[$name]}: $(ratio_line walk game "$name")"
        echo "  play, ${label[$name]} over the Xlib floor, per tick: $(ratio_line play "$name" xlib)"
        echo "  walking, ${label[$name]} over oneko idle, per second: $(ratio_line walk "$name" oneko_idle second)"
        echo "  RSS walking, the game over ${label[$name]}, kB: $(rss_difference walk "$name")"
        echo "  RSS play, the game over ${label[$name]}, kB: $(rss_difference play "$name")"
    done
    echo
    echo "Wayland over X11 in the same run, own CPU (own and server CPU after the semicolon):"
    local renderer
    for renderer in wl gl; do
        for name in $(games) qt; do
            echo "  walking, ${label[${renderer}_$name]} over X11: $(ratio_line walk "${renderer}_$name" "$name" own);" \
                "$(ratio_line walk "${renderer}_$name" "$name")"
        done
        for name in "${builds[@]}"; do
            echo "  walking, the game over ${label[$name]}, both on ${renderer_label[$renderer]}:" \
                "$(ratio_line walk "${renderer}_game" "${renderer}_$name" own)"
        done
        echo "  walking, the game over the bare Qt window, both on ${renderer_label[$renderer]}:" \
            "$(ratio_line walk "${renderer}_game" "${renderer}_qt" own)"
        echo "  walking, the game over the wl_shm floor, both on ${renderer_label[$renderer]}:" \
            "$(ratio_line walk "${renderer}_game" "${renderer}_floor" own)"
        echo "  play, ${label[${renderer}_qt]} over X11: $(ratio_line play "${renderer}_qt" qt own); $(ratio_line play "${renderer}_qt" qt)"
        echo "  play, the wl_shm floor over the Xlib floor, ${renderer_label[$renderer]}:" \
            "$(ratio_line play "${renderer}_floor" xlib own); $(ratio_line play "${renderer}_floor" xlib)"
    done
}

[[ -x $game ]] || fail "no game program at $game"
for other in "${others[@]}"; do
    [[ -x $other ]] || fail "no game program at $other"
done
command -v xpenguins >/dev/null && [[ -x $oneko ]] || fail "run bench/install-bench-packages.sh first (oneko, xpenguins)"
build_tools
first_frames
for ((run = 1; run <= runs; ++run)); do
    one_run "$run"
done
report
