# Sourced: the standalone application on the private X server of
# tests/xvfb/xserver.sh (source that too and call start_xvfb first).
#
# start_standalone BUILD STYLE: starts BUILD's standalone application with a
# home of its own whose settings choose STYLE (horizontal or vertical), no
# output port and MIDI channel 1; the settings are read from a file, so the
# window opens without the device scan. Waits for its window (60 s at most).
# Sets app_pid, window and home, and a trap that on exit stops the
# application and the X server and removes the home and every path in
# standalone_cleanup (an array the caller may add to).
standalone_cleanup=()

stop_standalone() {
    kill "${app_pid:-}" 2> /dev/null || true
    kill "${XVFB_PID:-}" 2> /dev/null || true
    rm -rf "${home:-}" "${standalone_cleanup[@]}"
}

start_standalone() {
    local build="$1" style="${2:-horizontal}"
    local app="$build/VantorPlugin_artefacts/Release/Standalone/Prophet 6 Vantor"
    [ -x "$app" ] || { echo "no standalone application in $build (build VantorPlugin_Standalone)" >&2; return 1; }
    case "$style" in
        horizontal|vertical) ;;
        *) echo "unknown style '$style' (horizontal or vertical)" >&2; return 1 ;;
    esac

    home="$(mktemp -d)"
    trap stop_standalone EXIT
    mkdir -p "$home/VantorSettings"
    python3 - "$home/VantorSettings/p6plugst.dat" "$style" <<'PY'
import sys
settings = bytearray(400)
settings[1] = 255                      # no output port
settings[6] = 1                        # MIDI channel 1
settings[210] = 1 if sys.argv[2] == "horizontal" else 0
open(sys.argv[1], "wb").write(settings)
PY

    HOME="$home" "$app" > /dev/null 2>&1 &
    app_pid=$!

    window=""
    local deadline=$((SECONDS + 60))
    while :; do
        window="$(xdotool search --name "Prophet 6 Vantor" 2> /dev/null | head -n 1 || true)"
        [ -n "$window" ] && return 0
        kill -0 "$app_pid" 2> /dev/null || { echo "the standalone application ended" >&2; return 1; }
        [ $SECONDS -ge $deadline ] && { echo "the standalone window did not appear within 60 s" >&2; return 1; }
        sleep 0.1
    done
}
