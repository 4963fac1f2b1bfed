#!/usr/bin/env bash
# Builds one libFuzzer target of fuzz/ with clang and runs it for a bounded time:
#   scripts/fuzz.sh TARGET SECONDS [extra libFuzzer options]
# e.g. scripts/fuzz.sh fuzz_imageprobe 600. Not part of the test run or CI.
# The corpus grows in build-fuzz/corpus/TARGET (seeded from the files fuzz/TARGET.seeds names);
# a crash, hang or leak leaves its input in build-fuzz/artifacts/TARGET and ends with a non-zero code.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -lt 2 ]; then
    echo "usage: $0 TARGET SECONDS [libFuzzer options]" >&2
    exit 2
fi
target="$1"
seconds="$2"
shift 2

"$here/scripts/install-deps.sh"
missing=()
for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq >/dev/null
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build="$here/build-fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUILLON_FUZZ=ON \
    -DQUILLON_BUILD_TESTS=OFF -DQUILLON_BUILD_BENCH=OFF -DQUILLON_WERROR=OFF >/dev/null
cmake --build "$build" --target "$target"

corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
if [ -f "$here/fuzz/$target.seeds" ]; then
    while IFS= read -r pattern; do
        case "$pattern" in '' | '#'*) continue ;; esac
        for seed in $here/$pattern; do
            [ -f "$seed" ] && cp -n "$seed" "$corpus/" || true
        done
    done <"$here/fuzz/$target.seeds"
fi
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$artifacts/")
[ -f "$here/fuzz/$target.dict" ] && options+=(-dict="$here/fuzz/$target.dict")

cd "$build"
export QT_QPA_PLATFORM=offscreen
exec "$build/bin/$target" "${options[@]}" "$@" "$corpus"
