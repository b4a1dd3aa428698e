#!/usr/bin/env bash
# The editor as the standalone application shows it, captured on a private
# X server: scripts/screenshot.sh [build-dir] [horizontal|vertical] [out.png]
# (defaults: build, horizontal, docs/screenshot.png, the README's picture).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
style="${2:-horizontal}"
out="${3:-$root/docs/screenshot.png}"
app="$build/VantorPlugin_artefacts/Release/Standalone/Prophet 6 Vantor"
[ -x "$app" ] || { echo "no standalone application in $build (build VantorPlugin_Standalone)" >&2; exit 1; }

source "$root/tests/xvfb/xserver.sh"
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
for _ in $(seq 1 100); do
    window="$(xdotool search --name "Prophet 6 Vantor" 2> /dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the standalone window did not appear" >&2; exit 1; }

# The about panel closes after 2 s; then a moment for the last paint.
sleep 3.5
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "$out"
