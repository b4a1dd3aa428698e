#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero on any failure.
#  1. the release build: plug-in formats, tools and the test executable (CTest);
#  2. the factory data check (the committed resource matches its recipe);
#  3. the test executable again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

echo "== Release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Factory data reproduces from its recipe"
bash tools/check_factory.sh build

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTOR_SANITIZE=address -DVANTOR_BUILD_PLUGIN=OFF > /dev/null
cmake --build build-asan -j "$jobs" --target vantor_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== All tests passed"
