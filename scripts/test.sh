#!/usr/bin/env bash
# Installs what is needed, builds Quillon with its tests and runs every test. Non-zero on any failure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" --werror ON "$here/build" RelWithDebInfo
cd "$here/build"
ctest --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)" --timeout 300
# The same suite as one process in a random order: a test that leaks state into the next one fails here.
results="$(mktemp --suffix=.xml)"
trap 'rm -f "$results"' EXIT
bin/quillon_tests --gtest_shuffle --gtest_brief=1 --gtest_output="xml:$results"
# As root, the tests that need an ordinary user skipped themselves: they run again as one.
if [ "$(id -u)" -eq 0 ]; then
    "$here/scripts/test-as-user.sh" "$here/build" "$results"
fi
