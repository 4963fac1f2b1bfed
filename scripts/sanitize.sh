#!/usr/bin/env bash
# Builds Quillon, its tests and its fuzz targets with AddressSanitizer and UndefinedBehaviorSanitizer (gcc) in
# build-sanitize, then runs the test suite (under ctest and as one shuffled process), the program's window on a
# virtual display (it scans a folder, exports it with its export button and closes) and every fuzz target over its
# committed inputs (the files fuzz/TARGET.seeds names). Any finding ends the run with a non-zero code: undefined
# behaviour halts the program like a memory error does. Not part of CI: a full build of its own.
# Usage: scripts/sanitize.sh; JOBS=N limits the parallel build and test jobs (default: every core).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-sanitize"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

"$here/scripts/install-deps.sh"
# ccache, when installed, keeps a rebuild after a small change short (the full instrumented build is long).
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_SANITIZE=ON \
    -DQUILLON_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$jobs"

# AddressSanitizer and LeakSanitizer write each report to a file of its own (shown at the end): a program the tests
# start and whose exit code they do not look at (or whose failure they expect) cannot hide a finding. The folder is
# open to the ordinary user the root-skipping tests run as. (UBSan of gcc 12 writes its reports to standard error
# whatever log_path says; it halts the program, which fails the run that looks at its exit code.)
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
chmod 1777 "$reports"
show_reports() {
    for file in "$reports"/*; do
        [ -e "$file" ] || continue
        echo "== $file" >&2
        cat "$file" >&2
    done
}
trap 'status=$?; [ "$status" -eq 0 ] || show_reports' EXIT
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Leaks that are not ours to mend (the file says which, and why).
export LSAN_OPTIONS="suppressions=$here/scripts/lsan-suppressions.txt:print_suppressions=0"

cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 900
results="$build/shuffled-results.xml"
bin/quillon_tests --gtest_shuffle --gtest_brief=1 --gtest_output="xml:$results"
# As root, the tests that need an ordinary user skipped themselves: they run again as one.
if [ "$(id -u)" -eq 0 ]; then
    "$here/scripts/test-as-user.sh" "$build" "$results"
fi

# The window, as a user runs it (window mode brings in what command mode and the offscreen tests never load: the
# display's platform plug-in, the desktop integration and its session bus): it starts with a folder on its command
# line, shows the scan in its preview, exports it through its export button and closes. A finding fails its run.
window="$(mktemp -d)"
trap 'status=$?; rm -rf "$window"; [ "$status" -eq 0 ] || show_reports' EXIT
mkdir -p "$window/home" "$window/in/Dokumente" "$window/in/Fotos" "$window/stub"
for f in "Bericht 2024.pdf" "Notizen.txt" "Übersicht.xlsx"; do echo "Quillon" >"$window/in/Dokumente/$f"; done
head -c 300000 /dev/zero >"$window/in/Fotos/Urlaub.jpg"
# The exported file is opened afterwards: nothing is to be started for it here.
printf '#!/bin/sh\nexit 0\n' >"$window/stub/xdg-open"
chmod +x "$window/stub/xdg-open"
if ! (
    export HOME="$window/home" XDG_CONFIG_HOME="$window/home/.config" XDG_DATA_HOME="$window/home/.local/share"
    export PATH="$window/stub:$PATH" LANG=de_DE.UTF-8
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    xvfb-run -a -s "-screen 0 1400x900x24" "$build/bin/quillon_window_run" "$window/list.pdf" "$window/in"
); then
    echo "The window run failed (above)." >&2
    exit 1
fi

# The fuzz targets, each over the inputs its seeds file names (the fixtures and the inputs that once crashed or hung
# a reader). A target without such a file has no committed inputs.
export QT_QPA_PLATFORM=offscreen
for target in "$build"/bin/fuzz_*; do
    name="$(basename "$target")"
    seeds="$here/fuzz/$name.seeds"
    if [ ! -f "$seeds" ]; then
        echo "$name: no committed inputs"
        continue
    fi
    inputs=()
    while IFS= read -r pattern; do
        case "$pattern" in '' | '#'*) continue ;; esac
        for input in $here/$pattern; do
            [ -f "$input" ] && inputs+=("$input")
        done
    done <"$seeds"
    echo "$name: ${#inputs[@]} inputs"
    "$target" "${inputs[@]}" 2>"$build/$name.log" || {
        cat "$build/$name.log" >&2
        echo "$name failed on one of its inputs (the last one named above the report)" >&2
        exit 1
    }
done
if compgen -G "$reports/*" >/dev/null; then
    echo "A program reported a sanitizer finding (below) though its run did not fail." >&2
    exit 1
fi
echo "No sanitizer finding."
