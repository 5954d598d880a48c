#!/usr/bin/env bash
# How much of one core the game takes in a window: ten seconds in the lobby, then ten seconds of
# play (Space starts a run, and a new one after each hit; the arrow keys keep the hero moving,
# so all but a moment after each hit is a run at full rate). The game
# runs under a private Xvfb display with SDL's dummy audio driver and a fresh data folder; the
# figures come from the process's user and system time in /proc/PID/stat.
#
#   bench/idle_cpu.sh [ZIBBER] [SECONDS]
#
# ZIBBER defaults to build/release/app/zibber (make build), SECONDS to 10. Needs Xvfb and xdotool.
set -euo pipefail

zibber=${1:-build/release/app/zibber}
seconds=${2:-10}
[[ -x $zibber ]] || { echo "idle_cpu: no zibber at $zibber (make build)" >&2; exit 2; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
    { echo "idle_cpu: needs Xvfb and xdotool" >&2; exit 2; }

work=$(mktemp -d)
display=""
for n in $(seq 90 140); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=:$n; break; fi
done
[[ -n $display ]] || { echo "idle_cpu: no free display number" >&2; exit 2; }

Xvfb "$display" -screen 0 1024x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
game=""
cleanup() {
    [[ -n $game ]] && kill "$game" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done

export DISPLAY=$display SDL_AUDIODRIVER=dummy ZIBBER_DATA_DIR=$work/data
"$zibber" 2>"$work/zibber.log" &
game=$!
ticks=$(getconf CLK_TCK)

# User plus system CPU time of the game so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }

# Percent of one core over `seconds`, running "$@" in the background meanwhile.
measure() {
    local before after
    before=$(cpu_ticks)
    "$@" &
    local helper=$!
    sleep "$seconds"
    after=$(cpu_ticks)
    kill "$helper" 2>/dev/null || true
    wait "$helper" 2>/dev/null || true
    awk -v d=$((after - before)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * d / t / s }'
}

steer() { # left and right in turn, as a player dodging would; Space plays again after a hit
    while true; do
        xdotool key space
        for key in Left Right; do
            xdotool keydown "$key"; sleep 0.4; xdotool keyup "$key"
        done
    done
}

sleep 3 # start-up and the first frames
window=$(xdotool search --sync --name Zibber | head -n 1)
xdotool windowfocus --sync "$window" 2>/dev/null || true
lobby=$(measure sleep "$seconds")
xdotool key space
run=$(measure steer)
echo "lobby: ${lobby} % of a core over ${seconds} s"
echo "play:  ${run} % of a core over ${seconds} s"
