#!/usr/bin/env bash
# Configures and builds Quillon. Usage: scripts/build.sh <build-dir> <build-type>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$here/build}"
build_type="${2:-RelWithDebInfo}"
jobs="$(nproc 2>/dev/null || echo 2)"

cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build "$build_dir" --parallel "$jobs"
