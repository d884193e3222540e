# Shared by the whole-program benchmarks (sourced, not run): their temporary folder,
# the processes they start and end, an Xvfb or a headless weston of each program's own,
# the launchers that time a first frame on X and wait for one on Wayland, CPU and wakeup
# samples from /proc, and medians. The sourcing script sets bench (its own folder) and
# tools (where the helpers are built).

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
    echo "$(basename "$0"): $*" >&2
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

# Starts a headless weston of its own, rendering with RENDERER (pixman or gl), in a
# runtime folder of its own; sets server_runtime and server_pid.
start_compositor() {
    local runtime=$work/runtime.$((++serial))
    mkdir -m 700 "$runtime"
    XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so "--use-$1" --socket=bench --width=1024 --height=768 \
        --idle-time=0 --no-config --debug >/dev/null 2>>"$work/log" &
    server_pid=$!
    started+=("$server_pid")
    local tries=0
    until [[ -e $runtime/bench.lock && -S $runtime/bench ]]; do
        ((++tries < 200)) && running "$server_pid" || fail "weston did not start"
        sleep 0.05
    done
    server_runtime=$runtime
}

# Starts a program on the weston in RUNTIME, natively (Qt on Wayland, not X), and waits
# until it has attached its first buffer, as weston's protocol record shows; sets pid.
launch_wayland() {
    local runtime=$1
    shift
    local client=(env -u DISPLAY "XDG_RUNTIME_DIR=$runtime" WAYLAND_DISPLAY=bench QT_QPA_PLATFORM=wayland)
    local record=$runtime/protocol.log tries=0
    "${client[@]}" weston-debug --output "$record" proto >/dev/null 2>>"$work/log" &
    local recorder=$!
    started+=("$recorder")
    # The record starts once the recorder has subscribed: a client's request seen in it shows it live.
    until grep -qs '\.get_registry(' "$record"; do
        ((++tries < 100)) || fail "weston's protocol record did not start"
        "${client[@]}" weston-debug --list >/dev/null 2>&1 || true
    done
    "${client[@]}" "$@" >/dev/null 2>>"$work/log" &
    pid=$!
    started+=("$pid")
    tries=0
    until grep -qs '\.attach(wl_buffer@' "$record"; do
        running "$pid" || fail "$1 ended before it showed a frame on Wayland"
        ((++tries < 600)) || fail "$1 showed no frame on Wayland within 30 s"
        sleep 0.05
    done
    stop "$recorder"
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

# Whether a process runs (neither ended nor waiting to be reaped).
running() {
    local state
    state=$(sed 's/.*) //' /proc/"$1"/stat 2>/dev/null | cut -c1)
    [[ -n $state && $state != Z && $state != X ]]
}

# Ends a process this script started (a server, or a program and the launcher that waits
# for it). One that outlives its SIGTERM by two seconds (oneko can hang in its own signal
# handler) gets SIGKILL.
stop() {
    kill "$1" 2>/dev/null || true
    local tries=0
    while running "$1" && ((++tries < 20)); do
        sleep 0.1
    done
    ! running "$1" || kill -KILL "$1" 2>/dev/null || true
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

record() {
    echo "$2" >>"$work/$1"
}

last() {
    tail -n 1 "$work/$1"
}

median() {
    sort -g "$work/$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# Measures every program of names[] (pids[NAME], servers[NAME]) over DURATION seconds;
# records PHASE.NAME.{ns,xns} (CPU ns a second of the program and of its X server),
# .cpu and .xcpu (the same as % of one core), .wps and .xwps (wakeups a second) and
# .rss (the program's resident set at the end, in kB).
measure() {
    local phase=$1 duration=$2 name ns switches xns xswitches ns0 switches0 xns0 xswitches0 seconds
    local -A own_before server_before
    local start=$EPOCHREALTIME
    for name in "${names[@]}"; do
        own_before[$name]=$(sample "${pids[$name]}")
        server_before[$name]=$(sample "${servers[$name]}")
    done
    sleep "$duration"
    for name in "${names[@]}"; do
        [[ -d /proc/${pids[$name]} ]] || fail "$name ended during $phase"
        read -r ns switches < <(sample "${pids[$name]}")
        read -r xns xswitches < <(sample "${servers[$name]}")
        read -r ns0 switches0 <<<"${own_before[$name]}"
        read -r xns0 xswitches0 <<<"${server_before[$name]}"
        seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {print b - a}')
        per_second() { awk -v n="$1" -v s="$seconds" -v d="$2" 'BEGIN {print n / s / d}'; }
        record "$phase.$name.ns" "$(per_second $((ns - ns0)) 1)"
        record "$phase.$name.xns" "$(per_second $((xns - xns0)) 1)"
        record "$phase.$name.cpu" "$(per_second $((ns - ns0)) 1e7)"
        record "$phase.$name.xcpu" "$(per_second $((xns - xns0)) 1e7)"
        record "$phase.$name.wps" "$(per_second $((switches - switches0)) 1)"
        record "$phase.$name.xwps" "$(per_second $((xswitches - xswitches0)) 1)"
        record "$phase.$name.rss" "$(awk '/^VmRSS:/ {print $2}' /proc/"${pids[$name]}"/status)"
    done
}

build_tools() {
    cmake -S "$bench/whole_program" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$work/log" 2>&1 \
        || fail "cannot configure the helpers"
    cmake --build "$tools" -j 2 >>"$work/log" 2>&1 || fail "cannot build the helpers"
    : >"$work/log"
}
