#!/usr/bin/env bash
# Soak: the tests under load, to find the ones that fail only sometimes.
#   bash scripts/soak.sh [build-dir] [runs] [hosting-copies]
#  - the whole CTest suite of the build tree (plain and "asan." tests) run
#    `runs` times (default 3), each run with twice as many parallel jobs as
#    there are cores;
#  - the hosting tests (the built VST3 and LV2 loaded through JUCE's hosting
#    classes) run `hosting-copies` times (default 200), 32 copies at a time,
#    each copy with a HOME of its own.
# Not run by CI. Prints each failure with its test name and ends with
# "N passed, M failed"; exits non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
runs="${2:-3}"
copies="${3:-200}"
jobs=$(( $(nproc) * 2 ))
tests="$build/vantor_tests"
hosting_filter='Formats/*'

if [ ! -x "$tests" ]; then
    echo "soak: $tests is not built (cmake --build $build first)" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

for run in $(seq 1 "$runs"); do
    log="$work/ctest-$run.log"
    echo "== CTest run $run of $runs, $jobs jobs"
    HOME="$(mktemp -d -p "$work")" ctest --test-dir "$build" -j "$jobs" --output-on-failure > "$log" 2>&1
    # "100% tests passed, 0 tests failed out of 894"
    summary="$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)"
    if [ -z "$summary" ]; then
        echo "   CTest printed no summary; its log ends:" >&2
        tail -20 "$log" >&2
        failed=$(( failed + 1 ))
        continue
    fi
    total="$(sed -E 's/.*out of ([0-9]+).*/\1/' <<< "$summary")"
    bad="$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<< "$summary")"
    passed=$(( passed + total - bad ))
    failed=$(( failed + bad ))
    echo "   $summary"
    # The failing tests' names, as CTest lists them at the end.
    sed -n '/The following tests FAILED/,$p' "$log" | grep -E '^\s+[0-9]+ - ' | sed 's/^/   FAILED /'
done

echo "== Hosting tests: $copies copies, 32 at a time, each with its own HOME"
export tests hosting_filter work
seq 1 "$copies" | xargs -P 32 -I{} bash -c '
    home="$(mktemp -d -p "$work")"
    if HOME="$home" "$tests" --gtest_filter="$hosting_filter" > "$work/hosting-{}.log" 2>&1; then
        echo pass > "$work/hosting-{}.result"
    else
        echo fail > "$work/hosting-{}.result"
    fi
    rm -rf "$home"'
for result in "$work"/hosting-*.result; do
    n="$(basename "$result" .result)"
    if [ "$(cat "$result")" = pass ]; then
        passed=$(( passed + 1 ))
    else
        failed=$(( failed + 1 ))
        grep -E '^\[  FAILED  \] [^ ]+\.' "$work/$n.log" | sort -u | sed "s/^/   $n /"
        grep -E 'Failure|Expected|Which is|actual' "$work/$n.log" | head -6 | sed "s/^/      /"
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
