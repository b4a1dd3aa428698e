#!/usr/bin/env bash
# Rows of the COLLECTION view dragged with the mouse, as a person would: the
# standalone application on a private X server, its collection filled with
# three programs (Drag Alpha, Drag Beta, Drag Gamma) by vantor-lib before it
# starts. BANKS, COLLECTION, then
# - Drag Gamma, pressed with Ctrl (a plain press would load it by itself),
#   dragged onto the panel's strip above the browser: the LCD must come to
#   show what a click on Drag Gamma shows, after Drag Alpha was loaded;
# - Drag Beta dragged over the tab of bank U 100-199 (its rows come up) and
#   dropped on row U 103: the library file, read with vantor-lib, must then
#   hold Drag Beta in U 103 and in no other slot.
# tests/xvfb/collection_drag.sh <build-dir> [out-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?build directory}" && pwd)"
out="${2:-$build/snapshots}"
mkdir -p "$out"
lib="$build/vantor-lib"
[ -x "$lib" ] || { echo "no vantor-lib in $build (build vantor-lib)" >&2; exit 1; }

# The three programs as one .syx of program dumps (the basic program renamed,
# each with a category and an oscillator pitch of its own so none is a
# duplicate of another), imported into the home's collection.
standalone_prepare() {
    python3 - "$root/resources/basicProgram_p6.p6_p" "$1/drag.syx" "Drag Alpha" "Drag Beta" "Drag Gamma" <<'PY'
import sys
basic = open(sys.argv[1], "rb").read()
dumps = bytearray()
for n, name in enumerate(sys.argv[3:]):
    record = bytearray(basic)
    record[0] = 20 + 7 * n                          # oscillator 1 frequency
    record[106] = 5 + n                             # category
    record[107:127] = name.ljust(20).encode()[:20]
    record += bytes(147 * 7 - len(record))
    packed = bytearray()
    for g in range(147):                            # 7 bytes -> high bits + 7 low parts
        group = record[7 * g:7 * g + 7]
        packed.append(sum(((b >> 7) & 1) << i for i, b in enumerate(group)))
        packed += bytes(b & 0x7F for b in group)
    dumps += bytes([0xF0, 0x01, 0x2D, 0x02, 0, n]) + packed[:1171] + bytes([0xF7])
open(sys.argv[2], "wb").write(dumps)
PY
    HOME="$1" "$lib" collection import "$1/drag.syx" > "$1/import.log" 2>&1 || { cat "$1/import.log" >&2; return 1; }
}

source "$root/tests/xvfb/xserver.sh"
source "$root/tests/xvfb/standalone.sh"
start_xvfb
start_standalone "$build" horizontal
work="$(mktemp -d)"
standalone_cleanup+=("$work")

# Window pixels at the design size (horizontal style). The view's rows are in
# name order.
banks_x=276 banks_y=40
collection_x=633 collection_y=132
row_x=248 alpha_y=267 beta_y=290 gamma_y=312
tab_x=120 tab_y=199                  # BANK U 100-199
tab_area="100x18+$((tab_x - 50))+$((tab_y - 9))"
slot_x=320 slot_y=314                # U 103 once that bank's rows are up
panel_x=1200 panel_y=70              # the panel's strip, empty there
collection_area="100x18+$((collection_x - 50))+$((collection_y - 9))"
gamma_name="120x18+215+303"          # Drag Gamma's name in the view
count_area="160x16+205+504"          # "3 programs, 1 selected" below the rows
lcd="230x56+12+36"

capture() { import -window "$window" "$work/full.png" 2> /dev/null; }
crop_to() { convert "$work/full.png" -crop "$1" +repage "$work/$2.png"; }
differing() { compare -metric AE -fuzz 5% "$work/$1.png" "$work/$2.png" /dev/null 2>&1 || true; }

# settled: the window's picture has stood still for two captures in a row
# (20 s at most); leaves it in full.png.
settled() {
    local deadline=$((SECONDS + 20))
    capture || true
    cp "$work/full.png" "$work/prev.png"
    while :; do
        sleep 0.3
        capture || continue
        [ "$(compare -metric AE "$work/full.png" "$work/prev.png" /dev/null 2>&1 || true)" = 0 ] && return 0
        [ $SECONDS -ge $deadline ] && { echo "collection_drag: the window never stood still" >&2; return 1; }
        cp "$work/full.png" "$work/prev.png"
    done
}

# lcd_until NAME TEST REFERENCE [LIMIT]: retakes the LCD into NAME until it
# differs from REFERENCE by more than LIMIT pixels (TEST "differs") or equals
# it (TEST "equals"), 20 s at most; returns 1 if it never does.
lcd_until() {
    local name="$1" test="$2" reference="$3" limit="${4:-50}" deadline=$((SECONDS + 20)) n
    while :; do
        capture && crop_to "$lcd" "$name"
        n="$(differing "$name" "$reference")"
        n="${n%% *}"
        if [ "$test" = differs ] && [ "$n" -gt "$limit" ]; then return 0; fi
        if [ "$test" = equals ] && [ "$n" = 0 ]; then return 0; fi
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.3
    done
}

click() { xdotool mousemove --window "$window" "$1" "$2" sleep 0.1 click 1; }

# until_changed AREA REFERENCE [LIMIT]: waits (20 s at most) until AREA of
# the window differs from the picture REFERENCE by more than LIMIT pixels (50).
until_changed() {
    local deadline=$((SECONDS + 20)) limit="${3:-50}" n
    while :; do
        capture && crop_to "$1" area_now
        n="$(differing area_now "$2")"
        [ "${n%% *}" -gt "$limit" ] && return 0
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.3
    done
}
# The view's rows are read off the message thread: a click before they came
# would find no row. Text where Drag Gamma's name goes (the grid is hidden
# once COLLECTION is lit) says they are there.
wait_for_rows() {
    local deadline=$((SECONDS + 20))
    until_changed "$collection_area" collection_unlit || return 1
    while :; do
        capture && crop_to "$gamma_name" gamma_name
        [ "$(convert "$work/gamma_name.png" -colorspace gray -format '%[fx:standard_deviation > 0.05]' info:)" = 1 ] && return 0
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.3
    done
}

# move_to X Y: the pointer to window pixels X Y in steps of at most 8 pixels.
# Window pixels, not the screen's: the window is found by its name before it
# has moved to the middle of the screen, so a place on the screen read then
# would be off by that move.
pointer_x="" pointer_y=""
move_to() {
    local x="$1" y="$2" steps i
    steps=$(( ( (x - pointer_x) ** 2 + (y - pointer_y) ** 2 ) ))
    steps=$(python3 -c "import math; print(max(1, math.ceil(math.sqrt($steps) / 8)))")
    for i in $(seq 1 "$steps"); do
        xdotool mousemove --window "$window" --sync $((pointer_x + (x - pointer_x) * i / steps)) $((pointer_y + (y - pointer_y) * i / steps))
        sleep 0.02
    done
    pointer_x="$x" pointer_y="$y"
}
press_at() {   # press_at X Y [MODIFIER]
    xdotool mousemove --window "$window" --sync "$1" "$2"
    pointer_x="$1" pointer_y="$2"
    sleep 0.2
    [ -n "${3:-}" ] && xdotool keydown "$3"
    xdotool mousedown 1
}
release() {    # release [MODIFIER]
    xdotool mouseup 1
    [ -n "${1:-}" ] && xdotool keyup "$1"
    return 0
}

fail() {
    cp "$work"/*.png "$out/" 2> /dev/null || true
    echo "collection_drag: $1 (pictures in $out)" >&2
    exit 1
}

wait_for_still_window                       # the about panel has closed itself
click "$banks_x" "$banks_y"
settled || fail "the window did not stand still"
crop_to "$collection_area" collection_unlit
click "$collection_x" "$collection_y"
wait_for_rows || fail "the COLLECTION view did not show its rows"
settled || fail "the window did not stand still"
crop_to "$lcd" lcd_basic
crop_to "$tab_area" tab_unlit

# Onto the panel. References first: what a click on Drag Gamma shows, then
# Drag Alpha loaded in its place.
click "$row_x" "$gamma_y"
lcd_until lcd_gamma differs lcd_basic || fail "a click on Drag Gamma did not change the LCD"
settled || fail "the window did not stand still"
crop_to "$lcd" lcd_gamma
click "$row_x" "$alpha_y"
lcd_until lcd_alpha differs lcd_gamma || fail "a click on Drag Alpha did not change the LCD"
settled || fail "the window did not stand still"
crop_to "$lcd" lcd_alpha

crop_to "$count_area" count_before
press_at "$row_x" "$gamma_y" ctrl
# The press adds the row to the selection: the count below says so.
until_changed "$count_area" count_before 5 || { release ctrl; fail "the Ctrl+press on Drag Gamma did not select it"; }
move_to "$((row_x + 40))" "$((gamma_y - 40))"
move_to "$panel_x" "$panel_y"
settled || { release ctrl; fail "the window did not stand still"; }
release ctrl
lcd_until lcd_dropped equals lcd_gamma \
    || fail "Drag Gamma dropped on the panel: the LCD does not show it ($(differing lcd_dropped lcd_gamma) pixels from a click's picture, $(differing lcd_dropped lcd_alpha) from Drag Alpha's)"
echo "collection_drag: Drag Gamma dropped on the panel is in the edit buffer (the LCD shows what a click on it shows)"

# Onto a bank row: up to the tab's height within the view, left onto the
# tab, and once its rows are up, right and down onto U 103.
press_at "$row_x" "$beta_y"
move_to "$row_x" "$tab_y"
move_to "$tab_x" "$tab_y"
deadline=$((SECONDS + 20))
while :; do
    capture && crop_to "$tab_area" tab_now
    n="$(differing tab_now tab_unlit)"
    [ "${n%% *}" -gt 50 ] && break
    [ $SECONDS -ge $deadline ] && { release; fail "the tab of bank U 100-199 did not light up under the drag"; }
    sleep 0.3
done
move_to "$slot_x" "$tab_y"
move_to "$slot_x" "$slot_y"
settled || { release; fail "the window did not stand still"; }
release

# The library is saved about two seconds after the banks change.
deadline=$((SECONDS + 30))
while :; do
    if listing="$(HOME="$home" "$lib" list --bank U1 2> /dev/null)" && grep -q '^U 103 *Drag Beta ' <<< "$listing"; then
        break
    fi
    [ $SECONDS -ge $deadline ] && { settled || true; crop_to "$lcd" last; fail "U 103 in the library is not Drag Beta: $(grep '^U 103' <<< "${listing:-}" || echo 'no library')"; }
    sleep 0.3
done
holders="$(HOME="$home" "$lib" list | grep -c ' Drag Beta ' || true)"
[ "$holders" = 1 ] || fail "Drag Beta is in $holders slots of the library, not only in U 103"
echo "collection_drag: Drag Beta dropped on row U 103 is there in the library, and in no other slot"
