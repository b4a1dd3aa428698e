#!/usr/bin/env bash
# The horizontal style at the smallest window width (454): the app bar stays
# whole, so its VIEW button is there to click; the menu that opens must be
# VIEW's (its picture against tests/snapshots/standalone_view_menu.png, the
# tolerance of tests/xvfb/shots.sh). VANTOR_APPROVE=1 makes the new picture
# the reference. tests/xvfb/view_menu_narrow.sh <build-dir> [out-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?build directory}" && pwd)"
out="${2:-$build/snapshots}"
mkdir -p "$out"
reference="$root/tests/snapshots/standalone_view_menu.png"

source "$root/tests/xvfb/xserver.sh"
source "$root/tests/xvfb/shots.sh"
source "$root/tests/xvfb/standalone.sh"
start_xvfb
start_standalone "$build" horizontal 454 298

wait_for_still_window
import -window "$window" "$out/view_menu_window.png"
# VIEW, the first button of the app bar's third row at this width.
xdotool mousemove --window "$window" "${VANTOR_VIEW_X:-281}" "${VANTOR_VIEW_Y:-76}" sleep 0.2 click 1

menu="" deadline=$((SECONDS + 10))
until menu="$(xdotool search --onlyvisible --name '^menu$' 2> /dev/null | head -n 1)" && [ -n "$menu" ]; do
    [ $SECONDS -ge $deadline ] && { echo "view_menu_narrow: no menu opened within 10 s of a click on VIEW (see $out/view_menu_window.png)" >&2; exit 1; }
    sleep 0.1
done
# The menu's picture once drawn: retaken until it matches, 10 s at most.
shot="$out/standalone_view_menu.actual.png"
if [ "${VANTOR_APPROVE:-0}" = 1 ]; then
    settled_shot_of() { window="$menu" settled_shot "$1"; }
    settled_shot_of "$shot"
    cp "$shot" "$reference"
    echo "approved $reference"
    exit 0
fi
deadline=$((SECONDS + 10))
while :; do
    import -window "$menu" "$shot" 2> /dev/null || true
    why="$(shot_mismatch "$shot" "$reference" "$out/standalone_view_menu.diff.png")"
    [ -z "$why" ] && break
    [ $SECONDS -ge $deadline ] && { echo "view_menu_narrow: the menu a click on VIEW opened is not VIEW's: $why (see $shot)" >&2; exit 1; }
    sleep 0.2
done
echo "view_menu_narrow: VIEW is whole at the smallest width and opens its menu"
