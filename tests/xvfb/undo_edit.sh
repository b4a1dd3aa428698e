#!/usr/bin/env bash
# The standalone application driven as a person would: a drag on the low pass
# filter's CUTOFF knob changes it, Ctrl+Z puts it back. Judged by the knob's
# part of the window's screenshots: the drag must change it, the undo must
# bring back the picture from before the drag.
# tests/xvfb/undo_edit.sh <build-dir>  (starts its own X server)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?build directory}" && pwd)"

source "$root/tests/xvfb/xserver.sh"
source "$root/tests/xvfb/standalone.sh"
start_xvfb
# The vertical style: its panel is drawn at scale 1, so the knob's place in
# the window is the design's.
start_standalone "$build" vertical
work="$(mktemp -d)"
standalone_cleanup+=("$work")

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

wait_for_still_window   # the about panel has closed itself
settled before

# Screen coordinates: the window's place, then the knob's in it.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + knob_x)) $((Y + knob_y))
sleep 0.2
# Downwards: the basic program's cutoff is at its maximum (164), where a
# drag upwards (or a wheel step up) rightly changes nothing.
xdotool mousedown 1
for dy in $(seq 2 2 40); do
    xdotool mousemove --sync $((X + knob_x)) $((Y + knob_y + dy))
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
xdotool key --clearmodifiers ctrl+z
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
