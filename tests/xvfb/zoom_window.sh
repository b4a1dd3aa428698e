#!/usr/bin/env bash
# VIEW -> "Zoom 150%" grows the window by half and draws the same editor
# larger: the standalone in the vertical style (1190 x 902 at 100 % on the
# 2560 x 1440 screen, so 150 % fits), driven with xdotool. The window's size
# is checked within a few pixels, and the picture at 150 %, brought back to
# 100 %, must match the one taken before.
# tests/xvfb/zoom_window.sh <build-dir> [out-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?build directory}" && pwd)"
out="${2:-$build/snapshots}"
mkdir -p "$out"

source "$root/tests/xvfb/xserver.sh"
source "$root/tests/xvfb/standalone.sh"
start_xvfb
start_standalone "$build" vertical
differing() { compare -metric AE -fuzz 5% "$1" "$2" /dev/null 2>&1 || true; }
size_of() { eval "$(xdotool getwindowgeometry --shell "$window")"; echo "$WIDTH $HEIGHT"; }

# The window at the screen's top left, so that it stays in view when it grows
# (no window manager here keeps it there).
xdotool windowmove "$window" 0 0
wait_for_still_window
read -r w0 h0 < <(size_of)
# The editor opens at 1190 x 902; the rest is the application window's frame.
frame_w=$((w0 - 1190)) frame_h=$((h0 - 902))
if [ "$frame_w" -lt 0 ] || [ "$frame_w" -gt 40 ] || [ "$frame_h" -lt 0 ] || [ "$frame_h" -gt 80 ]; then
    echo "zoom: the window opened at ${w0} x ${h0}, not the editor's 1190 x 902 in a frame" >&2
    exit 1
fi
left=$((frame_w / 2)) top=$((frame_h - frame_w / 2))
import -window "$window" "$out/zoom_100.png"

# Where the VIEW menu opens, in the window's pixels (the screen's for the crop).
eval "$(xdotool getwindowgeometry --shell "$window")"
area="200x200+$((X + 380))+$((Y + 50))"
import -window root -crop "$area" +repage "$out/zoom_menu_before.png"
xdotool mousemove --window "$window" 405 41 sleep 0.2 click 1      # VIEW
opened=0
for _ in $(seq 1 50); do
    sleep 0.2
    import -window root -crop "$area" +repage "$out/zoom_menu_open.png"
    opened="$(differing "$out/zoom_menu_open.png" "$out/zoom_menu_before.png")"
    [ "${opened%% *}" -gt 1000 ] && break
done
[ "${opened%% *}" -gt 1000 ] || { echo "zoom: the VIEW menu did not open within 10 s ($opened pixels)" >&2; exit 1; }
xdotool mousemove --window "$window" 440 190 sleep 0.2 click 1     # its "Zoom 150%"

want_w=$((frame_w + 1785)) want_h=$((frame_h + 1353))
near() { [ $(($1 - $2)) -le 3 ] && [ $(($2 - $1)) -le 3 ]; }
grown=0
for _ in $(seq 1 100); do
    read -r w1 h1 < <(size_of)
    if near "$w1" "$want_w" && near "$h1" "$want_h"; then
        grown=1
        break
    fi
    sleep 0.1
done
if [ "$grown" != 1 ]; then
    echo "zoom: the window is ${w1} x ${h1} after 10 s, not ${want_w} x ${want_h} (${w0} x ${h0} at 100 %)" >&2
    exit 1
fi
echo "zoom: ${w0} x ${h0} at 100 %, ${w1} x ${h1} at 150 %"

# The pointer off the window, then the picture once it stands still.
xdotool mousemove 0 0
wait_for_still_window
import -window "$window" "$out/zoom_150.png"
read -r pw ph < <(identify -format '%w %h\n' "$out/zoom_150.png")
if ! near "$pw" "$w1" || ! near "$ph" "$h1"; then
    echo "zoom: the picture is ${pw} x ${ph}, the window ${w1} x ${h1}" >&2
    exit 1
fi

# The editor at 150 % brought back to 100 % against the editor at 100 %: the
# same panel and keyboard, up to the smoothing of the resize. A window that
# only grew (the panel at its old size in a larger frame) differs by far more.
convert "$out/zoom_100.png" -crop "1190x902+${left}+${top}" +repage "$out/zoom_100_editor.png"
convert "$out/zoom_150.png" -crop "1785x1353+${left}+${top}" +repage -resize '1190x902!' "$out/zoom_150_editor.png"
rmse="$(compare -metric RMSE "$out/zoom_150_editor.png" "$out/zoom_100_editor.png" /dev/null 2>&1 || true)"
share="$(echo "$rmse" | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')"
limit=0.08
if [ -z "$share" ] || ! awk -v s="$share" -v l="$limit" 'BEGIN { exit !(s < l) }'; then
    echo "zoom: the editor at 150 % does not look like the one at 100 % (RMSE $rmse, limit $limit; see $out/zoom_*.png)" >&2
    exit 1
fi
echo "zoom: the editor at 150 % is the one at 100 %, larger (RMSE share $share)"
