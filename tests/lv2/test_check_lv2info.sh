#!/usr/bin/env bash
# The lv2info check on damaged copies of the built bundle: it must fail on an
# empty e-mail IRI and an empty description, and on Turtle that lilv warns of.
#
#   bash tests/lv2/test_check_lv2info.sh <build-dir>
set -euo pipefail

build="$(cd "${1:?usage: test_check_lv2info.sh <build-dir>}" && pwd)"
check="$(dirname "$0")/check_lv2info.sh"

shopt -s nullglob
bundles=("$build"/VantorPlugin_artefacts/*/LV2/*.lv2)
shopt -u nullglob
[ "${#bundles[@]}" -eq 1 ] || { echo "expected one LV2 bundle under $build" >&2; exit 1; }
bundle="${bundles[0]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A build folder holding a copy of the bundle whose dsp.ttl the sed script
# changes; the binary is linked, not copied.
damaged() {
    local name="$1" script="$2"
    local copy="$work/$name/VantorPlugin_artefacts/Release/LV2/$(basename "$bundle")"
    mkdir -p "$copy"
    cp "$bundle"/*.ttl "$copy/"
    for so in "$bundle"/*.so; do ln -s "$so" "$copy/"; done
    sed -i "$script" "$copy/dsp.ttl"
    cmp -s "$bundle/dsp.ttl" "$copy/dsp.ttl" && { echo "the damage '$script' changed nothing" >&2; exit 1; }
    echo "$work/$name"
}

expect_failure() {
    local tree="$1"; shift
    local status=0
    bash "$check" "$tree" > "$work/report" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        echo "the check passed a damaged bundle ($tree):" >&2
        cat "$work/report" >&2
        exit 1
    fi
    for text in "$@"; do
        if ! grep -qF -- "$text" "$work/report"; then
            echo "the check's report does not name '$text':" >&2
            cat "$work/report" >&2
            exit 1
        fi
    done
}

# What the manifest said before the company's address was set.
expect_failure "$(damaged empty 's#foaf:mbox <mailto:[^>]*>#foaf:mbox <>#; s#doap:description "[^"]*"#doap:description ""#')" \
    'foaf:mbox <>' 'doap:description ""'

# Turtle that lilv cannot read: it says so on its error output.
expect_failure "$(damaged broken '$a this is not turtle')" \
    'lv2info wrote to its error output' 'dsp.ttl'

echo "the lv2info check fails on an empty e-mail and description, and on lilv's warnings"
