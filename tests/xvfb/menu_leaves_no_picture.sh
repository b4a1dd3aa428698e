#!/usr/bin/env bash
# After a menu choice that opens a file dialog (FILE -> "Save ..."), the
# menu's picture must leave the editor without the pointer moving: the
# standalone on a private X server (no window manager), driven with xdotool.
# tests/xvfb/menu_leaves_no_picture.sh <build-dir> [out-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?build directory}" && pwd)"
out="${2:-$build/snapshots}"
mkdir -p "$out"

source "$root/tests/xvfb/xserver.sh"
source "$root/tests/xvfb/standalone.sh"
start_xvfb
start_standalone "$build" horizontal
eval "$(xdotool getwindowgeometry --shell "$window")"
# Where the FILE menu opens, in screen pixels.
area="400x200+$((X + 250))+$((Y + 48))"
differing() { compare -metric AE -fuzz 5% "$1" "$2" /dev/null 2>&1 || true; }

wait_for_still_window
import -window root -crop "$area" +repage "$out/menu_before.png"
xdotool mousemove --window "$window" 322 40 sleep 0.2 click 1     # FILE
opened=0
for _ in $(seq 1 50); do
    sleep 0.2
    import -window root -crop "$area" +repage "$out/menu_open.png"
    opened="$(differing "$out/menu_open.png" "$out/menu_before.png")"
    [ "${opened%% *}" -gt 1000 ] && break
done
[ "${opened%% *}" -gt 1000 ] || { echo "the FILE menu did not open within 10 s ($opened pixels)" >&2; exit 1; }
xdotool mousemove --window "$window" 360 81 sleep 0.2 click 1     # its "Save ..." item
# The pointer stays on the menu's place: nothing but the editor itself may
# clear it. Without the editor's own repaint the picture stayed for as long
# as the pointer did not move (more than 8 s); with it, well within 5 s on a
# busy machine.
left=""
for _ in $(seq 1 20); do
    sleep 0.25
    import -window root -crop "$area" +repage "$out/menu_after.png"
    left="$(differing "$out/menu_after.png" "$out/menu_before.png")"
    if [ "${left%% *}" -le 50 ]; then
        echo "menu choice: the menu's picture is gone without a pointer move"
        exit 0
    fi
done
echo "menu choice: $left pixels of the menu still drawn 5 s later (see $out/menu_*.png)" >&2
exit 1
