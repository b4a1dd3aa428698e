#!/usr/bin/env bash
# Real windows on a private X server: the hosted VST3 and LV2 editors
# (vantor_xvfb_tests), then the standalone application's screenshots of both
# edit styles against tests/snapshots/standalone_<style>.png (tolerance in
# tests/xvfb/shots.sh), then the standalone driven with xdotool
# (right_click_row.sh: a right-click on a bank row loads it;
# menu_leaves_no_picture.sh: a menu choice leaves no picture of the menu;
# undo_edit.sh: a knob dragged, Ctrl+Z, the knob back; vertical_scroll.sh:
# a small vertical window's bar reaches the bottom row; corner_handle.sh: the
# square handle grips whole, a horizontal window comes back at 100 %;
# view_menu_narrow.sh: VIEW opens its menu at the smallest width;
# zoom_window.sh: VIEW -> "Zoom 150%" grows the window by half, the editor
# drawn larger). VANTOR_APPROVE=1 makes the new screenshots the references.
# With "asan" after the build directory it runs only the hosted editors,
# those of the sanitizer build (vantor_xvfb_tests_asan).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?build directory}" && pwd)"
variant="${2:-}"

source "$root/tests/xvfb/xserver.sh"
start_xvfb

if [ "$variant" = asan ]; then
    "$build/vantor_xvfb_tests_asan"
    exit 0
elif [ -n "$variant" ]; then
    echo "unknown variant '$variant' (only 'asan')" >&2
    exit 2
fi

"$build/vantor_xvfb_tests"

out="$build/snapshots"
mkdir -p "$out"
status=0
for style in horizontal vertical; do
    shot="$out/standalone_$style.actual.png"
    reference="$root/tests/snapshots/standalone_$style.png"
    if [ "${VANTOR_APPROVE:-0}" = 1 ]; then
        bash "$root/scripts/screenshot.sh" "$build" "$style" "$shot" > /dev/null
        cp "$shot" "$reference"
        echo "approved $reference"
        continue
    fi
    if bash "$root/scripts/screenshot.sh" "$build" "$style" "$shot" "$reference" > /dev/null; then
        echo "standalone $style: matches $reference"
    else
        status=1
    fi
done
for script in right_click_row menu_leaves_no_picture undo_edit vertical_scroll corner_handle view_menu_narrow zoom_window; do
    bash "$root/tests/xvfb/$script.sh" "$build" "$out" || status=1
done
bash "$root/tests/xvfb/collection_drag.sh" "$build" "$out" || status=1   # collection rows dragged onto the panel and a bank row
exit $status
