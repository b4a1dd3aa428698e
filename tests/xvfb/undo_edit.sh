#!/usr/bin/env bash
# NOT YET RUN BY run.sh: on Xvfb the drag (and the wheel) never change the
# knob although a click on BANKS works; see the branch report.
# The standalone application driven as a person would: a drag on the low pass
# filter's CUTOFF knob changes it, Ctrl+Z puts it back. Judged by the knob's
# part of the window's screenshots: the drag must change it, the undo must
# bring back the picture from before the drag.
# tests/xvfb/undo_edit.sh <build-dir>  (starts its own X server)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?build directory}" && pwd)"
app="$build/VantorPlugin_artefacts/Release/Standalone/Prophet 6 Vantor"
[ -x "$app" ] || { echo "no standalone application in $build (build VantorPlugin_Standalone)" >&2; exit 1; }

source "$root/tests/xvfb/xserver.sh"
start_xvfb

# The vertical style: its panel is drawn at scale 1, so the knob's place in
# the window is the design's. No output port, so nothing waits for an answer.
home="$(mktemp -d)"
work="$(mktemp -d)"
mkdir -p "$home/VantorSettings"
python3 - "$home/VantorSettings/p6plugst.dat" <<'PY'
import sys
settings = bytearray(400)
settings[1] = 255
settings[6] = 1
settings[210] = 0
open(sys.argv[1], "wb").write(settings)
PY

HOME="$home" "$app" > /dev/null 2>&1 &
app_pid=$!
trap 'kill "$app_pid" 2> /dev/null || true; kill "$XVFB_PID" 2> /dev/null || true; rm -rf "$home" "$work"' EXIT

window=""
for _ in $(seq 1 600); do
    window="$(xdotool search --name "Prophet 6 Vantor" 2> /dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2> /dev/null || { echo "the standalone application ended" >&2; exit 1; }
    sleep 0.1
done
[ -n "$window" ] || { echo "the standalone window did not appear within 60 s" >&2; exit 1; }

# The knob (CUTOFF of LOW PASS FILTER) and its value text below it, in the
# window (under the standalone's own title strip).
knob_x=737 knob_y=297
crop="90x70+$((knob_x - 45))+$((knob_y - 30))"

# shot NAME: the knob's part of the window now.
shot() {
    import -window "$window" "$work/full.png" 2> /dev/null || return 1
    convert "$work/full.png" -crop "$crop" +repage "$work/$1.png"
}
differing() { compare -metric AE -fuzz 8% "$work/$1.png" "$work/$2.png" /dev/null 2>&1 || true; }

# settled NAME [REFERENCE]: retaken until it stands still (or equals
# REFERENCE), 20 s at most; the last picture counts.
settled() {
    local name="$1" reference="${2:-}" deadline=$((SECONDS + 20))
    shot "$name.prev" || true
    while :; do
        sleep 0.3
        shot "$name" || continue
        if [ -n "$reference" ]; then
            [ "$(differing "$name" "$reference")" = 0 ] && return 0
        elif [ "$(differing "$name" "$name.prev")" = 0 ]; then
            return 0
        fi
        [ $SECONDS -ge $deadline ] && return 0
        cp "$work/$name.png" "$work/$name.prev.png"
    done
}

# The about panel closes after 2 s.
sleep 3
settled before

# Screen coordinates: the window's place, then the knob's in it.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + knob_x)) $((Y + knob_y))
sleep 0.2
xdotool mousedown 1
for dy in $(seq 2 2 40); do
    xdotool mousemove --sync $((X + knob_x)) $((Y + knob_y - dy))
    sleep 0.02
done
xdotool mouseup 1
settled dragged
changed="$(differing before dragged)"
if [ "${changed%% *}" -lt 30 ]; then
    echo "undo_edit: the drag did not change the knob ($changed pixels differ)" >&2
    mkdir -p "$build/snapshots"; cp "$work/full.png" "$build/snapshots/undo_edit.window.png"
    exit 1
fi

# The gesture ends shortly after the release; then Ctrl+Z.
sleep 1
xdotool windowfocus --sync "$window" 2> /dev/null || true
xdotool key --window "$window" ctrl+z
settled undone before
left="$(differing before undone)"
if [ "${left%% *}" != 0 ]; then
    mkdir -p "$build/snapshots"
    cp "$work/before.png" "$build/snapshots/undo_edit.before.png"
    cp "$work/dragged.png" "$build/snapshots/undo_edit.dragged.png"
    cp "$work/undone.png" "$build/snapshots/undo_edit.undone.png"
    echo "undo_edit: after Ctrl+Z the knob is not back ($left pixels differ; see $build/snapshots/undo_edit.*.png)" >&2
    exit 1
fi
echo "undo_edit: drag changed $changed pixels of the knob, Ctrl+Z put it back"
