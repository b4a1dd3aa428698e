#!/usr/bin/env bash
# The idle editor benchmark: the standalone application on a private X server
# in the given style, left alone once its about panel has closed; prints its
# paint passes per second and the message thread's CPU time over 5 s.
#   bench/idle_editor.sh [build-dir] [horizontal|vertical] [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
style="${2:-horizontal}"
seconds="${3:-5}"
app="$build/VantorPlugin_artefacts/Release/Standalone/Prophet 6 Vantor"
[ -x "$app" ] || { echo "no standalone application in $build (build VantorPlugin_Standalone)" >&2; exit 1; }

source "$root/tests/xvfb/xserver.sh"
start_xvfb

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
    sleep 0.1
done
[ -n "$window" ] || { echo "the standalone window did not appear" >&2; exit 1; }

# Past the about panel's 2 s and the first paints.
sleep 4
echo "idle $style editor:"
python3 "$root/bench/idle_editor.py" "$window" "$app_pid" "$seconds"
