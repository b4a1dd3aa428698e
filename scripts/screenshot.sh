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

source "$root/tests/xvfb/xserver.sh"
source "$root/tests/xvfb/shots.sh"
source "$root/tests/xvfb/standalone.sh"
start_xvfb
# The panel and the keyboard at their design size on the 2560 x 1440 screen.
start_standalone "$build" "$style"

mkdir -p "$(dirname "$out")"
capture="$(mktemp --suffix .png)"
previous="$(mktemp --suffix .png)"
standalone_cleanup+=("$capture" "$previous")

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
