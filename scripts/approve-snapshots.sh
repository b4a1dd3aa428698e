#!/usr/bin/env bash
# Re-approves the snapshot references: runs the snapshot tests of a build tree
# with VANTOR_APPROVE=1, which writes each rendered image to
# tests/snapshots/<name>.png. Look at the changed images (git diff --stat,
# an image viewer) before committing them.
#   scripts/approve-snapshots.sh <build-dir> [gtest filter]
set -euo pipefail
if [[ $# -lt 1 ]]; then
    echo "usage: $0 <build-dir> [gtest filter, default '*Snapshot*:*Gallery*']" >&2
    exit 2
fi
build="$1"
filter="${2:-*Snapshot*:*Gallery*}"
tests="$build/vantor_tests"
if [[ ! -x "$tests" ]]; then
    echo "no test executable at $tests; build it first (ninja -C $build vantor_tests)" >&2
    exit 1
fi
VANTOR_APPROVE=1 "$tests" --gtest_filter="$filter"
cd "$(dirname "$0")/.." && git status --short tests/snapshots
