#!/usr/bin/env bash
# The corner handle dragged as a person would. Vertical style: a press on
# the square handle's left and top part (not only its right edge) and a drag
# upwards resize the panel while held: the keyboard strip follows the handle
# up. Horizontal style: the handle dragged up shrinks panel and window, then
# dragged down to 100 % brings the window back to its first size and picture,
# keyboard, scroll bar and handle inside it.
# tests/xvfb/corner_handle.sh <build-dir> [out-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?build directory}" && pwd)"
out="${2:-$build/snapshots}"
mkdir -p "$out"
source "$root/tests/xvfb/xserver.sh"
source "$root/tests/xvfb/standalone.sh"
start_xvfb

fail() { echo "corner_handle: $* (see $out/corner_*.png)" >&2; exit 1; }
window_height() { xwininfo -id "$window" | awk '/Height:/ { print $2 }'; }
# wait_for_height H: until the window is H pixels high (20 s at most).
wait_for_height() {
    local deadline=$((SECONDS + 20))
    until [ "$(window_height)" = "$1" ]; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}
# drag_from X Y DY [hold]: press at window pixel X Y, move DY down in steps;
# released unless "hold" is given.
drag_from() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local x=$((X + $1)) y=$((Y + $2)) dy="$3" step
    xdotool mousemove --sync "$x" "$y" mousedown 1
    step=$(( dy < 0 ? -10 : 10 ))
    for d in $(seq "$step" "$step" "$dy"); do
        xdotool mousemove --sync "$x" $((y + d))
    done
    [ "${4:-}" = hold ] || xdotool mouseup 1
}

# ---- vertical: the whole square grips --------------------------------------
start_standalone "$build" vertical 1190 902
wait_for_still_window
settled_shot "$out/corner_vertical_before.png"
# The 14-pixel square at the panel's bottom right (panel 730 high): pressed
# 2 pixels in from its left and top edges, dragged up 250 pixels.
handle_x=$((frame_left + 1190 - 14 + 2)) handle_y=$((frame_top + 730 - 14 + 2))
drag_from "$handle_x" "$handle_y" -250 hold
settled_shot "$out/corner_vertical_held.png" || true
xdotool mouseup 1
xdotool mousemove 0 0
# The keyboard strip, 250 pixels higher while the handle is held.
strip="1190x150"
moved="$(pixels_differing "$out/corner_vertical_before.png[$strip+$frame_left+$((frame_top + 740))]" \
                          "$out/corner_vertical_held.png[$strip+$frame_left+$((frame_top + 490))]")"
[ "${moved%% *}" -le 200 ] \
    || fail "a drag from the square handle's left part did not resize the panel (the keyboard strip 250 pixels up differs in $moved pixels)"
echo "corner_handle: vertical, a press on the square's left part resizes the panel (keyboard up 250 pixels)"
stop_standalone
trap - EXIT

# ---- horizontal: back to 100 % -------------------------------------------
start_xvfb
start_standalone "$build" horizontal 2426 672
wait_for_still_window
settled_shot "$out/corner_horizontal_before.png"
full_height="$(window_height)"
# The wide handle's grip is its right part; panel 500 high at 100 %.
grip_x=$((frame_left + 2426 - 8)) 
drag_from "$grip_x" $((frame_top + 500 - 7)) -200
xdotool mousemove 0 0
settled_shot "$out/corner_horizontal_small.png"
small_height="$(window_height)"
[ "$small_height" -lt "$full_height" ] || fail "dragged up, the window stayed $small_height high"
# The handle is now at the bottom of the smaller panel, above the keyboard.
panel_bottom=$((small_height - frame_top - 4 - 172))
drag_from "$grip_x" $((frame_top + panel_bottom - 7)) 300
xdotool mousemove 0 0
wait_for_height "$full_height" \
    || fail "dragged back to 100 %, the window is $(window_height) high, not $full_height as at first"
settled_shot "$out/corner_horizontal_back.png"
back="$(pixels_differing "$out/corner_horizontal_before.png" "$out/corner_horizontal_back.png")"
total=$(( $(identify -format '%w*%h' "$out/corner_horizontal_before.png") ))
[ "${back%% *}" -le $((total / 100)) ] \
    || fail "back at 100 %, the window's picture differs from the first in $back of $total pixels"
echo "corner_handle: horizontal, $full_height -> $small_height -> $full_height pixels high, the picture as at first"
