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

source "$root/tests/xvfb/xserver.sh"
source "$root/tests/xvfb/standalone.sh"
start_xvfb
start_standalone "$build" "$style"

# Past the about panel's 2 s and the first paints.
sleep 4
echo "idle $style editor:"
python3 "$root/bench/idle_editor.py" "$window" "$app_pid" "$seconds"
