#!/usr/bin/env bash
# Measures the game's window under Xvfb on the CPU: for each SDL render driver, the frame times
# that --stats prints for a run of bench/window-frames.script (the menu, the notice board's
# dialogue, holds that pan and zoom across the valley), and the resident memory of runs of 1 000
# and 10 000 frames. Everything runs on the cores of $CORES, the X server too, with Mesa's CPU
# renderer on as many threads.
#
#   bench/window-frames.sh [GAME]      GAME: the game's binary (default build-bench/dirivodiv)
#
# Environment: CORES (default 8-11), DISPLAY_NUMBER (default 24), DRIVERS (default
# "opengl opengles2 software"), MEMORY_FRAMES (default "1000 10000"; empty: no memory runs),
# GAME_OPTIONS (more options for the game, e.g. "--content DIR" for an older build), STATS
# (default 1; 0: no frame-time runs).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build-bench/dirivodiv}
cores=${CORES:-8-11}
display=:${DISPLAY_NUMBER:-24}
drivers=${DRIVERS:-opengl opengles2 software}
memory_frames=${MEMORY_FRAMES-1000 10000}
script=$root/bench/window-frames.script
threads=$(taskset -c "$cores" nproc)

[ -x "$game" ] || { echo "window-frames: no game at $game (make build BUILD=build-bench)" >&2; exit 2; }
work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
if [ ! -e "/tmp/.X11-unix/X${display#:}" ]; then
    taskset -c "$cores" Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
fi

# Runs the game on the window with the driver $1 and the options after it, from a new data folder.
play() {
    local driver=$1
    shift
    rm -rf "$work/data"
    DISPLAY=$display SDL_RENDER_DRIVER=$driver SDL_AUDIODRIVER=dummy LP_NUM_THREADS=$threads \
        taskset -c "$cores" "$game" --data-dir "$work/data" --script "$script" ${GAME_OPTIONS:-} "$@"
}

# Prints the peak and last resident memory of a run, polled until it ends.
memory() {
    local driver=$1 frames=$2 status= now=
    play "$driver" --frames "$frames" >/dev/null 2>"$work/err" &
    local shell=$! pid=
    # The game is the child of the shell that runs play.
    while [ -z "$pid" ] && kill -0 "$shell" 2>/dev/null; do
        pid=$(pgrep -P "$shell" -n) || sleep 0.05
    done
    while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; do
        # An exiting process has no memory lines left: keep the last that it had.
        now=$(grep -E '^Vm(HWM|RSS)' "/proc/$pid/status" 2>/dev/null | tr -s ' \t' ' ' | tr '\n' ' ') || true
        [ -n "$now" ] && status=$now
        sleep 0.1
    done
    wait "$shell" || { echo "window-frames: $driver, $frames frames failed:" >&2; cat "$work/err" >&2; return 1; }
    echo "$driver: $frames frames: $status"
}

echo "window-frames: $(nproc) cores, pinned to $cores; $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
for driver in $([ "${STATS:-1}" = 0 ] || echo "$drivers"); do
    echo "$driver: $(play "$driver" --stats 2>"$work/err" | grep '^stats:')" ||
        { cat "$work/err" >&2; exit 1; }
done
for driver in $drivers; do
    for frames in $memory_frames; do
        memory "$driver" "$frames"
    done
done
