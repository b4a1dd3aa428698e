#!/usr/bin/env bash
# The vertical style in a window too small for its panel (700 x 420): the
# vertical bar shows, and dragging its thumb to the end of the track brings
# the bottom row (LOW FREQUENCY OSCILLATORS) into view above the keyboard,
# with the bar still there and the keyboard strip in its place. The bottom
# row is judged against the full window's picture (standalone_vertical.png).
# tests/xvfb/vertical_scroll.sh <build-dir> [out-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?build directory}" && pwd)"
out="${2:-$build/snapshots}"
mkdir -p "$out"
full="$root/tests/snapshots/standalone_vertical.png"

source "$root/tests/xvfb/xserver.sh"
source "$root/tests/xvfb/standalone.sh"
start_xvfb
start_standalone "$build" vertical 700 420

# Window pixels: the bar's column, its thumb at the start and at the end of
# the track, the up arrow, the keys, the bottom row in the full window.
bar_x=697
thumb_start="8x40+693+68" thumb_end="8x40+693+278" up_arrow="10x8+692+57"
keys="540x80+150+365"
row_width=580 row_height=95 row_top_full=653

fail() { echo "vertical_scroll: $* (see $out/vscroll_*.png)" >&2; exit 1; }
bright() { awk -v b="$(brightness "$1" "$2")" 'BEGIN { exit !(b > 0.35) }'; }

wait_for_still_window
settled_shot "$out/vscroll_before.png"
bright "$out/vscroll_before.png" "$thumb_start" || fail "no bar thumb at the start of the track"

eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + bar_x)) $((Y + 85)) mousedown 1
for y in $(seq 95 15 350); do
    xdotool mousemove --sync $((X + bar_x)) $((Y + y))
done
xdotool mouseup 1
xdotool mousemove 0 0
settled_shot "$out/vscroll_after.png"

bright "$out/vscroll_after.png" "$thumb_end" || fail "the bar's thumb is not at the end of the track"
! bright "$out/vscroll_after.png" "$thumb_start" || fail "the bar's thumb stayed at the start"
arrow="$(pixels_differing "$out/vscroll_before.png" "$out/vscroll_after.png" "$up_arrow")"
[ "${arrow%% *}" -le 4 ] || fail "the bar is gone after scrolling ($arrow pixels of its arrow changed)"

# The keyboard strip: white keys, the same before and after.
bright "$out/vscroll_after.png" "$keys" || fail "no keyboard strip at the window's bottom"
moved="$(pixels_differing "$out/vscroll_before.png" "$out/vscroll_after.png" "$keys")"
[ "${moved%% *}" -le 20 ] || fail "the keyboard strip changed while scrolling ($moved pixels)"

# The bottom row sits at the bottom of the view: its picture (shrunk, as a
# pixel's shift in the scrolled drawing is no fault) matches the full
# window's somewhere near where the view ends.
best=""
for top in $(seq 212 252); do
    d="$(convert "$out/vscroll_after.png[${row_width}x${row_height}+8+$top]" \
                 "$full[${row_width}x${row_height}+8+$row_top_full]" \
                 -scale 25% -metric AE -fuzz 10% -compare -format '%[distortion]' info: 2>&1)"
    d="${d%% *}"
    if [ -z "$best" ] || [ "${d%.*}" -lt "$best" ]; then best="${d%.*}" best_top=$top; fi
done
total=$(( (row_width / 4) * (row_height / 4) ))
[ "$best" -le $((total / 10)) ] \
    || fail "the bottom row is not in view (best match at y $best_top: $best of $total pixels differ)"
echo "vertical_scroll: the bar stays, its end shows the bottom row (y $best_top, $best of $total pixels differ) above the keyboard"
