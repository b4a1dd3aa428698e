#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero on any failure.
#  1. the release build: plug-in formats, tools and the test executable, which
#     CTest runs twice: as built, and with our code under AddressSanitizer and
#     UndefinedBehaviorSanitizer (test names starting "asan.");
#     CTest also runs the real-window tests on a private Xvfb
#     (tests/xvfb/run.sh: hosted VST3/LV2 editors, standalone screenshots);
#  2. the built VST3 and LV2 in Ardour 7, headless: a session created, saved,
#     reopened and checked; pluginval at strictness 10 on the VST3, with its
#     editor tests on a private Xvfb;
#  3. the factory data check (the committed resource matches its recipe);
#  4. the thread stress tests under ThreadSanitizer (a second tree that builds
#     only what they need);
#  5. every fuzz target for a minute on its seed corpus (a clang tree).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

echo "== Release build and tests"
# The benchmarks are built (not run) so a change that breaks one shows here.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_BUILD_BENCH=ON > /dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== The plug-in in Ardour 7"
bash tests/ardour/run.sh build

echo "== pluginval, strictness 10, editor tests on a private X server"
# VANTOR_PLUGINVAL, else shared/tools beside this checkout or beside the
# checkout it was cloned from (a CI clone elsewhere).
pluginval="${VANTOR_PLUGINVAL:-}"
if [ -z "$pluginval" ]; then
    origin="$(git config --get remote.origin.url 2> /dev/null || true)"
    origin="${origin#file://}"
    # Each folder above this checkout and above its origin, nearest first.
    for start in "$(pwd)" "$origin"; do
        dir="$start"
        while [ -n "$dir" ] && [ "$dir" != "/" ] && [ -z "$pluginval" ]; do
            dir="$(dirname "$dir")"
            if [ -x "$dir/shared/tools/pluginval" ]; then
                pluginval="$dir/shared/tools/pluginval"
            fi
        done
        [ -n "$pluginval" ] && break
    done
fi
if [ -z "$pluginval" ] || [ ! -x "$pluginval" ]; then
    echo "pluginval not found (in ../shared/tools beside this checkout or its origin; or set VANTOR_PLUGINVAL)" >&2
    exit 1
fi
(
    source tests/xvfb/xserver.sh
    start_xvfb
    home="$(mktemp -d)"
    trap 'kill "$XVFB_PID" 2> /dev/null || true; rm -rf "$home"' EXIT
    HOME="$home" "$pluginval" --strictness-level 10 --validate-in-process \
        --validate "build/VantorPlugin_artefacts/Release/VST3/Prophet 6 Vantor.vst3"
)

echo "== Factory data reproduces from its recipe"
bash tools/check_factory.sh build

echo "== Thread stress test under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_SANITIZE=thread \
    -DVANTOR_BUILD_PLUGIN=OFF -DVANTOR_ASAN_TESTS=OFF > /dev/null
cmake --build build-tsan -j "$jobs" --target vantor_stress_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build-tsan/vantor_stress_tests

echo "== Fuzz smoke: every target for 60 s"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_BUILD_FUZZ=ON \
    -DVANTOR_BUILD_PLUGIN=OFF -DVANTOR_BUILD_TESTS=OFF -DVANTOR_ASAN_TESTS=OFF > /dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_midi_input fuzz_sysex fuzz_files fuzz_chunks fuzz_host fuzz_collection_import
bash fuzz/run_smoke.sh build-fuzz 60

echo "== All tests passed"
