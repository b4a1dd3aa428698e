#!/usr/bin/env bash
# A right-click on a bank row loads that program, as a left click does: the
# standalone application on a private X server, driven with xdotool. BANKS,
# then a right-click on row U 002 (its menu dismissed with Escape): the LCD's
# picture must differ from U 000's and equal the one a left click on the same
# row gives. tests/xvfb/right_click_row.sh <build-dir> [out-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?build directory}" && pwd)"
out="${2:-$build/snapshots}"
mkdir -p "$out"

source "$root/tests/xvfb/xserver.sh"
source "$root/tests/xvfb/standalone.sh"
start_xvfb
start_standalone "$build" horizontal

# The picture of the window once it stands still (two equal captures in a
# row), at most 20 s.
settled() {
    local shot="$1" previous
    previous="$(mktemp --suffix .png)"
    local deadline=$((SECONDS + 20))
    import -window "$window" "$previous" 2> /dev/null || true
    while :; do
        sleep 0.3
        import -window "$window" "$shot" 2> /dev/null || true
        if [ "$(compare -metric AE "$shot" "$previous" /dev/null 2>&1 || true)" = 0 ]; then
            break
        fi
        [ $SECONDS -ge $deadline ] && { echo "the window never stood still" >&2; rm -f "$previous"; return 1; }
        cp "$shot" "$previous"
    done
    rm -f "$previous"
}

click() {   # click X Y BUTTON
    xdotool mousemove --window "$window" "$1" "$2" sleep 0.1 click "$3"
}

# The LCD's glass, in window pixels at the design size.
lcd="${VANTOR_LCD_AREA:-230x56+12+36}"
lcd_of() { convert "$1" -crop "$lcd" +repage "$2"; }
differing() { compare -metric AE -fuzz 5% "$1" "$2" /dev/null 2>&1 || true; }

wait_for_still_window                       # the about panel has closed itself
settled "$out/row_start.png"
click "${VANTOR_BANKS_X:-276}" "${VANTOR_BANKS_Y:-40}" 1
settled "$out/row_banks.png"
row_x="${VANTOR_ROW_X:-320}" row_y="${VANTOR_ROW_Y:-249}"
click "$row_x" "$row_y" 3
sleep 0.5
xdotool key --window "$window" Escape
settled "$out/row_right_click.png"
click "$row_x" "$row_y" 1
settled "$out/row_left_click.png"

lcd_of "$out/row_start.png" "$out/row_lcd_start.png"
lcd_of "$out/row_right_click.png" "$out/row_lcd_right.png"
lcd_of "$out/row_left_click.png" "$out/row_lcd_left.png"

moved="$(differing "$out/row_lcd_start.png" "$out/row_lcd_right.png")"
same="$(differing "$out/row_lcd_right.png" "$out/row_lcd_left.png")"
if [ "${moved%% *}" -gt 50 ] && [ "${same%% *}" -le 10 ]; then
    echo "right-click on a bank row: the LCD shows the clicked program ($moved pixels changed; equal to a left click's)"
    exit 0
fi
echo "right-click on a bank row: LCD changed by $moved pixels, differs from a left click's by $same (see $out/row_*.png)" >&2
exit 1
