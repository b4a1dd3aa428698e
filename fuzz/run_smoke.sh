#!/usr/bin/env bash
# Runs every fuzz target for a fixed time on a copy of its committed seed
# corpus (the committed corpus never grows) and fails on any finding.
#
#   fuzz/run_smoke.sh <fuzz-build-dir> [seconds-per-target, default 60]
#
# Findings (crash-*, leak-*, timeout-*, oom-*) and each target's log are kept
# in the work folder the script prints.
set -u

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 <fuzz-build-dir> [seconds-per-target]" >&2
    exit 2
fi

build_dir=$(cd "$1" && pwd) || exit 2
seconds=${2:-60}
corpus_dir=$(cd "$(dirname "$0")/corpus" && pwd) || exit 2
targets="fuzz_midi_input fuzz_sysex fuzz_files fuzz_chunks fuzz_host fuzz_collection_import"

for target in $targets; do
    if [ ! -x "$build_dir/$target" ]; then
        echo "$build_dir/$target is missing: build the fuzz tree first (fuzz/README.md)" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vantor-fuzz-smoke.XXXXXX")
echo "work folder: $work"
failed=""

# The targets run side by side, as many at once as there are cores: each is
# single-threaded, so the time per target stays what was asked.
run_target() {
    local target=$1
    mkdir -p "$work/$target/corpus" "$work/$target/findings"
    cp -R "$corpus_dir/$target/." "$work/$target/corpus/"
    (
        cd "$work/$target" &&
        "$build_dir/$target" corpus \
            -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
            -artifact_prefix=findings/ -print_final_stats=1 >log 2>&1
    )
    echo $? > "$work/$target/status"
}

echo "== ${seconds}s each, $(nproc) at a time: $targets"
running=0
for target in $targets; do
    if [ "$running" -ge "$(nproc)" ]; then
        wait -n
        running=$((running - 1))
    fi
    run_target "$target" &
    running=$((running + 1))
done
wait

for target in $targets; do
    status=$(cat "$work/$target/status")
    echo "== $target"
    grep -E '^#[0-9]+.*(DONE|INITED)' "$work/$target/log" | tail -1
    grep -E '^stat::number_of_executed_units' "$work/$target/log"
    findings=$(ls "$work/$target/findings")

    if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
        echo "FINDING in $target (exit $status): $findings"
        grep -E 'ERROR|SUMMARY|invariant|runtime error' "$work/$target/log" | head -5
        failed="$failed $target"
    fi
done

if [ -n "$failed" ]; then
    echo "fuzz smoke failed:$failed (logs and inputs in $work)"
    exit 1
fi

echo "fuzz smoke passed"
rm -rf "$work"
exit 0
