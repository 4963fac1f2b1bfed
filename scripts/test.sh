#!/usr/bin/env bash
# Installs what is needed, builds Quillon with its tests and runs every test. Non-zero on any failure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build" RelWithDebInfo
cd "$here/build"
ctest --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)" --timeout 300
# The same suite as one process in a random order: a test that leaks state into the next one fails here.
bin/quillon_tests --gtest_shuffle --gtest_brief=1
