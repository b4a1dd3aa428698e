#!/usr/bin/env bash
# Real windows on a private X server: the hosted VST3 and LV2 editors
# (vantor_xvfb_tests), then the standalone application's screenshots of both
# edit styles against tests/snapshots/standalone_<style>.png. A screenshot
# passes when at most 3 % of its pixels differ by more than 12 % (fonts and
# anti-aliasing differ a little between machines). VANTOR_APPROVE=1 makes the
# new screenshots the references.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?build directory}" && pwd)"

source "$root/tests/xvfb/xserver.sh"
start_xvfb

"$build/vantor_xvfb_tests"

out="$build/snapshots"
mkdir -p "$out"
status=0
for style in horizontal vertical; do
    shot="$out/standalone_$style.actual.png"
    bash "$root/scripts/screenshot.sh" "$build" "$style" "$shot" > /dev/null
    reference="$root/tests/snapshots/standalone_$style.png"
    if [ "${VANTOR_APPROVE:-0}" = 1 ]; then
        cp "$shot" "$reference"
        echo "approved $reference"
        continue
    fi
    if [ ! -f "$reference" ]; then
        echo "no reference $reference (run with VANTOR_APPROVE=1)" >&2
        status=1
        continue
    fi
    if [ "$(identify -format '%wx%h' "$shot")" != "$(identify -format '%wx%h' "$reference")" ]; then
        echo "standalone $style: size $(identify -format '%wx%h' "$shot"), reference $(identify -format '%wx%h' "$reference")" >&2
        status=1
        continue
    fi
    differing="$(compare -metric AE -fuzz 12% "$shot" "$reference" "$out/standalone_$style.diff.png" 2>&1 > /dev/null || true)"
    total="$(identify -format '%[fx:w*h]' "$reference")"
    if ! awk -v d="${differing%% *}" -v t="$total" 'BEGIN { exit !(d + 0 <= t * 0.03) }'; then
        echo "standalone $style: $differing of $total pixels differ (see $out)" >&2
        status=1
    else
        echo "standalone $style: $differing of $total pixels differ"
    fi
done
exit $status
