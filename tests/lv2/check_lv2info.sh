#!/usr/bin/env bash
# Runs lilv's lv2info (Debian's lilv-utils) on the built LV2 bundle and fails
# on any warning or error it prints and on any empty field: in its report, or
# in the bundle's Turtle files (an empty IRI <> or an empty string "").
#
#   bash tests/lv2/check_lv2info.sh <build-dir>
set -euo pipefail

build="${1:?usage: check_lv2info.sh <build-dir>}"
# lilv takes LV2_PATH as absolute folders: a relative one gives an invalid URI.
build="$(cd "$build" && pwd)"
command -v lv2info > /dev/null || { echo "lv2info not found (Debian's lilv-utils)" >&2; exit 1; }

shopt -s nullglob
bundles=("$build"/VantorPlugin_artefacts/*/LV2/*.lv2)
shopt -u nullglob
if [ "${#bundles[@]}" -ne 1 ]; then
    echo "expected one LV2 bundle under $build/VantorPlugin_artefacts/*/LV2, found ${#bundles[@]}" >&2
    exit 1
fi
bundle="${bundles[0]}"
manifest="$bundle/manifest.ttl"
[ -f "$manifest" ] || { echo "no manifest.ttl in $bundle" >&2; exit 1; }

# The plug-in is the subject whose next statement makes it an lv2:*Plugin.
uri="$(awk '/^<[^>]+>[[:space:]]*$/ { subject = $1; next }
            subject != "" && /^[[:space:]]*a[[:space:]]+lv2:[A-Za-z]*Plugin/ { gsub (/[<>]/, "", subject); print subject; exit }
            { subject = "" }' "$manifest")"
[ -n "$uri" ] || { echo "no plug-in URI in $manifest" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Only our bundle's folder, so nothing else installed on the machine speaks up.
status=0
LV2_PATH="$(dirname "$bundle")" lv2info "$uri" > "$work/out" 2> "$work/err" || status=$?

cat "$work/out"
failed=0
if [ "$status" -ne 0 ]; then
    echo "FAIL: lv2info exited with $status" >&2
    failed=1
fi
if [ -s "$work/err" ]; then
    echo "FAIL: lv2info wrote to its error output:" >&2
    cat "$work/err" >&2
    failed=1
fi
if grep -inE 'warning|error' "$work/out" >&2; then
    echo "FAIL: lv2info's report holds a warning or an error (above)" >&2
    failed=1
fi
if ! grep -qF "$uri" "$work/out"; then
    echo "FAIL: lv2info did not report $uri" >&2
    failed=1
fi

# An empty field: a label with nothing after it, unless the lines that
# follow it are indented further (a heading whose entries follow, as "UIs:"
# and "Presets:" are). Tabs count as 8 columns.
awk '
    function width (line,    i, w, c) {
        for (i = 1; i <= length (line); ++i) {
            c = substr (line, i, 1)
            if (c == "\t") w = int (w / 8) * 8 + 8
            else if (c == " ") ++w
            else break
        }
        return w
    }
    { lines[NR] = $0; widths[NR] = width ($0) }
    END {
        for (i = 1; i <= NR; ++i)
            if (lines[i] ~ /:[[:space:]]*$/ && ! (i < NR && lines[i + 1] ~ /[^[:space:]]/ && widths[i + 1] > widths[i]))
                print i ": " lines[i]
    }' "$work/out" > "$work/empty"
if [ -s "$work/empty" ]; then
    echo "FAIL: empty fields in lv2info's report:" >&2
    cat "$work/empty" >&2
    failed=1
fi
if grep -nE '""|<>|<mailto:>' "$bundle"/*.ttl >&2; then
    echo "FAIL: empty strings or IRIs in the bundle's Turtle files (above)" >&2
    failed=1
fi

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "lv2info: $uri reported with no warnings and no empty fields"
