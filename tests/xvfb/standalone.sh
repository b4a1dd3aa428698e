# Sourced: the standalone application on the private X server of
# tests/xvfb/xserver.sh (source that too and call start_xvfb first).
#
# start_standalone BUILD STYLE [WIDTH HEIGHT]: starts BUILD's standalone
# application with a home of its own whose settings choose STYLE (horizontal
# or vertical), no output port, MIDI channel 1 and, when given, the window
# size it opens at; the settings are read from a file, so the window opens
# without the device scan. Waits for its window (60 s at most).
# Sets app_pid, window and home, and a trap that on exit stops the
# application and the X server and removes the home and every path in
# standalone_cleanup (an array the caller may add to). A function
# standalone_prepare, when the caller defines one, is called with the home
# once its settings are written and before the application starts (to put a
# library or a collection there).
standalone_cleanup=()

stop_standalone() {
    kill "${app_pid:-}" 2> /dev/null || true
    kill "${XVFB_PID:-}" 2> /dev/null || true
    rm -rf "${home:-}" "${standalone_cleanup[@]}"
}

start_standalone() {
    local build="$1" style="${2:-horizontal}" width="${3:-0}" height="${4:-0}"
    local app="$build/VantorPlugin_artefacts/Release/Standalone/Prophet 6 Vantor"
    [ -x "$app" ] || { echo "no standalone application in $build (build VantorPlugin_Standalone)" >&2; return 1; }
    case "$style" in
        horizontal|vertical) ;;
        *) echo "unknown style '$style' (horizontal or vertical)" >&2; return 1 ;;
    esac

    home="$(mktemp -d)"
    trap stop_standalone EXIT
    mkdir -p "$home/VantorSettings"
    python3 - "$home/VantorSettings/p6plugst.dat" "$style" "$width" "$height" <<'PY'
import sys
settings = bytearray(400)
settings[1] = 255                      # no output port
settings[6] = 1                        # MIDI channel 1
settings[210] = 1 if sys.argv[2] == "horizontal" else 0
# The window's size (0: the default), big-endian at 20 and 24.
settings[20:24] = int(sys.argv[3]).to_bytes(4, "big")
settings[24:28] = int(sys.argv[4]).to_bytes(4, "big")
open(sys.argv[1], "wb").write(settings)
PY
    if declare -F standalone_prepare > /dev/null; then
        standalone_prepare "$home" || { echo "preparing the home failed" >&2; return 1; }
    fi

    HOME="$home" "$app" > /dev/null 2>&1 &
    app_pid=$!

    window=""
    local deadline=$((SECONDS + 60))
    while :; do
        window="$(xdotool search --name "Prophet 6 Vantor" 2> /dev/null | head -n 1 || true)"
        if [ -n "$window" ]; then
            # The pointer off the window: resting on a control it would
            # bring up that control's tooltip in the pictures.
            xdotool mousemove 0 0 2> /dev/null || true
            return 0
        fi
        kill -0 "$app_pid" 2> /dev/null || { echo "the standalone application ended" >&2; return 1; }
        [ $SECONDS -ge $deadline ] && { echo "the standalone window did not appear within 60 s" >&2; return 1; }
        sleep 0.1
    done
}

# wait_for_still_window: returns once the window's picture has not changed
# for 3 s (60 s at most). The about panel opens with the window and closes
# itself 2 s later; a click while it shows would only close it. A picture
# that stood still longer than the panel stays up is the editor itself.
wait_for_still_window() {
    local work
    work="$(mktemp -d)"
    standalone_cleanup+=("$work")
    local deadline=$((SECONDS + 60)) still_since=$SECONDS
    import -window "$window" "$work/last.png" 2> /dev/null || true
    while [ $SECONDS -lt $deadline ]; do
        sleep 0.3
        import -window "$window" "$work/now.png" 2> /dev/null || continue
        if [ "$(compare -metric AE -fuzz 5% "$work/now.png" "$work/last.png" /dev/null 2>&1 || true)" != 0 ]; then
            still_since=$SECONDS
            cp "$work/now.png" "$work/last.png"
        elif [ $((SECONDS - still_since)) -ge 3 ]; then
            return 0
        fi
    done
    echo "the standalone window did not stand still within 60 s" >&2
    return 1
}

# settled_shot FILE: the window's picture once two captures in a row are
# equal (20 s at most; then the last capture is kept and it fails).
settled_shot() {
    local shot="$1" previous
    previous="$(mktemp --suffix .png)"
    local deadline=$((SECONDS + 20))
    import -window "$window" "$previous" 2> /dev/null || true
    while :; do
        sleep 0.2
        import -window "$window" "$shot" 2> /dev/null || continue
        if [ "$(compare -metric AE "$shot" "$previous" /dev/null 2>&1 || true)" = 0 ]; then
            rm -f "$previous"
            return 0
        fi
        if [ $SECONDS -ge $deadline ]; then
            echo "the window never stood still" >&2
            rm -f "$previous"
            return 1
        fi
        cp "$shot" "$previous"
    done
}

# The standalone window's own frame around the editor, in window pixels:
# its title strip above, a border on each other side.
frame_left=4 frame_top=30

# brightness FILE GEOMETRY: the mean brightness (0-1) of that part of FILE.
brightness() { convert "$1[$2]" -colorspace Gray -format '%[fx:mean]' info:; }

# pixels_differing A B [GEOMETRY]: how many pixels of the two pictures (or of
# that part of both) differ by more than 5 %.
pixels_differing() {
    local a="$1" b="$2"
    [ -n "${3:-}" ] && a="$1[$3]" b="$2[$3]"
    compare -metric AE -fuzz 5% "$a" "$b" null: 2>&1 || true
}
