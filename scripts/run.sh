#!/usr/bin/env bash
# Builds the standalone application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build --target VantorPlugin_Standalone

app="build/VantorPlugin_artefacts/Release/Standalone/Prophet 6 Vantor"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Prophet 6 Vantor needs a display: none is set (DISPLAY is empty); run it on a desktop or under xvfb-run." >&2
    exit 1
fi
exec "$app" "$@"
