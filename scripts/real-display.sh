#!/usr/bin/env bash
# Runs a command on a desktop of its own: an X server (Xvfb) on a free display, the openbox window
# manager, and a 32-pixel panel along the bottom that reserves its strip, as a clerk's desktop
# has. The command runs with DISPLAY set to it and QVR_TEST_DISPLAY=x11 (tests then run on the X
# platform); everything started here is ended after it, and its exit status is the script's.
#   scripts/real-display.sh [--size WxH] [--no-panel] [--panel PROGRAM] -- command [args...]
# --size: the screen (1366x768 by default; 1024x768 for the smaller display).
# --panel: the panel program (build/bin/desktop-panel by default).
set -euo pipefail
size=1366x768
panel="$(cd "$(dirname "$0")/.." && pwd)/build/bin/desktop-panel"
while (($#)); do
    case $1 in
    --size) size=$2; shift 2 ;;
    --panel) panel=$2; shift 2 ;;
    --no-panel) panel=; shift ;;
    --) shift; break ;;
    *) break ;;
    esac
done
(($#)) || { echo "usage: $0 [--size WxH] [--no-panel] [--panel PROGRAM] -- command..." >&2; exit 2; }

work=$(mktemp -d)
pids=()
stop() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT

# Polls the check until it holds, for at most thirty seconds.
await() {
    local what=$1; shift
    local deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done
    echo "real-display: $what never came" >&2
    cat "$work"/*.log >&2
    exit 1
}

# The server picks a free display itself and tells which on a pipe.
mkfifo "$work/number"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/number" 2>"$work/xvfb.log" &
pids+=($!)
read -r number <"$work/number" || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"

# The panel first: the window manager takes in the windows it finds as it starts.
if [[ -n $panel ]]; then
    "$panel" 32 &
    pids+=($!)
    await "the panel" sh -c 'xwininfo -root -children | grep -q "\"panel\""'
fi
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
await "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
if [[ -n $panel ]]; then
    height=${size#*x}
    # The work area ends above the panel once the window manager has taken its strut.
    await "the panel's strip" sh -c "xprop -root _NET_WORKAREA | grep -q ', $((height - 32))\$\|, $((height - 32)),'"
fi

export QVR_TEST_DISPLAY=x11
status=0
"$@" || status=$?
exit "$status"
