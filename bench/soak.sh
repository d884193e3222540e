#!/bin/bash
# A real-window soak, run by hand: the release game in its own Xvfb, clicked and keyed at
# random for ten minutes, its memory (RSS) and CPU sampled every 10 s, ending with a click
# on the exit button, which must end it with status 0.
#
#   cmake --preset release && cmake --build --preset release && bench/soak.sh
#
# SOAK_SECONDS changes the length, SOAK_SEED the random sequence, PILEMO the program.
set -eu

cd "$(dirname "$0")/.."
program=${PILEMO:-build/release/bin/pilemo}
seconds=${SOAK_SECONDS:-600}
RANDOM=${SOAK_SEED:-1}
sample_every=10
exit_button="508 412"   # the middle of Command1

[ -x "$program" ] || { echo "soak: no program at $program; build the release preset first" >&2; exit 2; }

exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
xvfb=$!
read -r display <&3
export DISPLAY=":$display"
errors=$(mktemp)
cleanup() {
    kill "$game" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -f "$errors"
}
"$program" 2>"$errors" &
game=$!
trap cleanup EXIT

window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Pilemo$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "soak: no window appeared" >&2; cat "$errors" >&2; exit 1; }

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$game/status"; }

# One random event: a button other than Exit, the pet's row, a spare life, anywhere
# away from Exit, a click in another of the game's windows, or an arrow key.
random_event() {
    local x y other
    case $((RANDOM % 7)) in
        0) x=$(( (120 + 960 * (RANDOM % 7)) / 15 + 28 )); y=412 ;;   # B_death ... B_med
        1) x=$((RANDOM % 547)); y=$((344 + RANDOM % 32)) ;;          # the pet's row
        2) x=$((432 + 40 * (RANDOM % 3))); y=232 ;;                  # Image4, Image5, Image6
        3) x=$((RANDOM % 470)); y=$((RANDOM % 455)) ;;
        4) other=$(xdotool search --onlyvisible --name 'Pilemo|Еда' 2>/dev/null | grep -vx "$window" | head -n 1 || true)
           if [ -n "$other" ]; then
               xdotool mousemove --window "$other" $((RANDOM % 100)) $((RANDOM % 100)) click 1
           fi
           return ;;
        *) xdotool key --window "$window" "$([ $((RANDOM % 2)) = 0 ] && echo Left || echo Right)"; return ;;
    esac
    xdotool mousemove --window "$window" "$x" "$y" click 1
}

printf '%8s %9s %12s\n' "seconds" "RSS MB" "CPU % core"
start=$(date +%s)
last_ticks=$(cpu_ticks)
last_time=$start
next_sample=$((start + sample_every))
printf '%8d %9s %12s\n' 0 "$(rss_mb)" "-"
while [ $(( $(date +%s) - start )) -lt "$seconds" ]; do
    kill -0 "$game" 2>/dev/null || { echo "soak: the game ended early" >&2; cat "$errors" >&2; exit 1; }
    random_event
    sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
    now=$(date +%s)
    if [ "$now" -ge "$next_sample" ]; then
        ticks=$(cpu_ticks)
        cpu=$(awk -v t=$((ticks - last_ticks)) -v s=$((now - last_time)) -v hz="$ticks_per_second" \
              'BEGIN { printf "%.2f", 100 * t / hz / s }')
        printf '%8d %9s %12s\n' $((now - start)) "$(rss_mb)" "$cpu"
        last_ticks=$ticks
        last_time=$now
        next_sample=$((now + sample_every))
    fi
done

xdotool mousemove --window "$window" $exit_button click 1
for _ in $(seq 50); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
    echo "soak: the exit button did not end the game" >&2
    exit 1
fi
status=0
wait "$game" || status=$?
echo "exit status: $status"
grep '^pilemo:' "$errors" >&2 || true
exit "$status"
