#!/usr/bin/env bash
# Configures and builds Quillon.
# Usage: scripts/build.sh [--quiet] [--werror ON|OFF] <build-dir> [<build-type> [<target>...]]
#   --quiet         keeps the progress out of sight; a failing configure or build still shows its messages (on
#                   standard error) and ends with a non-zero code
#   --werror ON|OFF warnings as errors (default ON, where the team builds); passed on every run, since the build
#                   folder's cache would otherwise keep whatever an earlier run chose
#   <build-type>    default RelWithDebInfo
#   <target>...     builds only these targets (default: everything, tests and benchmarks too)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

quiet=0
werror=ON
while (($#)); do
    case "$1" in
    --quiet) quiet=1 ;;
    --werror)
        werror="${2:?--werror needs ON or OFF}"
        shift
        ;;
    *) break ;;
    esac
    shift
done
build_dir="${1:-$here/build}"
build_type="${2:-RelWithDebInfo}"
shift $(($# < 2 ? $# : 2))
targets=()
for target in "$@"; do targets+=(--target "$target"); done
jobs="$(nproc 2>/dev/null || echo 2)"

configure=(cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DQUILLON_WERROR="$werror")
build=(cmake --build "$build_dir" --parallel "$jobs" "${targets[@]}")

if ((quiet == 0)); then
    "${configure[@]}" >/dev/null
    exec "${build[@]}"
fi

# Ninja prints the compiler's messages on standard output, among its progress lines: the whole output is kept and
# shown only when a step fails.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! "${configure[@]}" >"$log" 2>&1 || ! "${build[@]}" >>"$log" 2>&1; then
    grep -v '^\[[0-9]*/[0-9]*\] ' "$log" >&2 || true
    echo "The build in $build_dir failed." >&2
    exit 1
fi
