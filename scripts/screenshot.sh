#!/usr/bin/env bash
# The editor as the standalone application shows it, captured on a private
# X server: scripts/screenshot.sh [build-dir] [horizontal|vertical] [out.png] [reference.png]
# (defaults: build, horizontal, docs/screenshot.png, the README's picture).
# The capture is taken once the about panel of the first window has closed
# and the picture stands still; given a reference, it is retaken until it
# matches (see tests/xvfb/shots.sh) or 60 s have passed (exit status 1).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
style="${2:-horizontal}"
out="${3:-$root/docs/screenshot.png}"
reference="${4:-}"
app="$build/VantorPlugin_artefacts/Release/Standalone/Prophet 6 Vantor"
[ -x "$app" ] || { echo "no standalone application in $build (build VantorPlugin_Standalone)" >&2; exit 1; }

source "$root/tests/xvfb/xserver.sh"
source "$root/tests/xvfb/shots.sh"
start_xvfb

# A home of its own with settings that choose the style; read from a file,
# so the window opens without the device scan. The panel and the keyboard
# at their design size on the 2560 x 1440 screen.
home="$(mktemp -d)"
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
trap 'kill "$app_pid" 2> /dev/null || true; kill "$XVFB_PID" 2> /dev/null || true; rm -rf "$home"' EXIT

window=""
for _ in $(seq 1 600); do
    window="$(xdotool search --name "Prophet 6 Vantor" 2> /dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2> /dev/null || { echo "the standalone application ended" >&2; exit 1; }
    sleep 0.1
done
[ -n "$window" ] || { echo "the standalone window did not appear within 60 s" >&2; exit 1; }

mkdir -p "$(dirname "$out")"
capture="$(mktemp --suffix .png)"
previous="$(mktemp --suffix .png)"
trap 'kill "$app_pid" 2> /dev/null || true; kill "$XVFB_PID" 2> /dev/null || true; rm -rf "$home" "$capture" "$previous"' EXIT

# The about panel stays 2 s: nothing before that counts.
started=$SECONDS
deadline=$((SECONDS + 60))
sleep 2
while :; do
    import -window "$window" "$capture" 2> /dev/null || true
    if [ -n "$reference" ]; then
        why="$(shot_mismatch "$capture" "$reference" "${out%.png}.diff.png")"
        [ -z "$why" ] && break
    elif [ $((SECONDS - started)) -ge 3 ] && [ -s "$previous" ] \
         && [ "$(compare -metric AE "$capture" "$previous" /dev/null 2>&1 || true)" = 0 ]; then
        break
    fi
    if [ $SECONDS -ge $deadline ]; then
        cp "$capture" "$out"
        echo "standalone $style: ${why:-the picture never stood still} after 60 s (see $out)" >&2
        exit 1
    fi
    cp "$capture" "$previous"
    sleep 0.5
done
cp "$capture" "$out"
echo "$out"
