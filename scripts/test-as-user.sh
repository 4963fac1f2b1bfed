#!/usr/bin/env bash
# Run as root, the tests of what an ordinary user is refused (an unreadable folder, say) skip themselves: root is
# refused nothing. This script runs the tests that skipped that way once more as an ordinary user, created when
# missing, so none of them goes untested.
#   scripts/test-as-user.sh BUILD-DIR RESULTS.xml
# RESULTS.xml is the report of a root run of quillon_tests (--gtest_output=xml:RESULTS.xml). The user reads the
# checkout and the build folder where they are (the tests find their data by its absolute path): folders on the way
# there that others may not enter are opened for entering (not listing) while the tests run, and closed again.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "$1")"
results="$2"
user="quillon-test"

# The marker is NeedsOrdinaryUser in tests/TestIsolation.h.
filter="$(python3 - "$results" <<'EOF'
import sys
import xml.etree.ElementTree as ET

names = []
for suite in ET.parse(sys.argv[1]).getroot().iter("testsuite"):
    for case in suite.iter("testcase"):
        skipped = case.find("skipped")
        if skipped is not None and "needs an ordinary user" in (skipped.get("message") or ""):
            names.append(suite.get("name") + "." + case.get("name"))
print(":".join(names))
EOF
)"
if [ -z "$filter" ]; then
    echo "No test skipped for want of an ordinary user."
    exit 0
fi

id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"

work="$(mktemp -d)"
opened=()
restore() {
    for dir in "${opened[@]}"; do chmod o-x "$dir"; done
    rm -rf "$work"
}
trap restore EXIT
for dir in "$here" "$build"; do
    while [ "$dir" != "/" ]; do
        if [ -z "$(find "$dir" -maxdepth 0 -perm -o+x)" ]; then
            chmod o+x "$dir"
            opened+=("$dir")
        fi
        dir="$(dirname "$dir")"
    done
done

mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/home/.cache" "$work/runtime" "$work/tmp"
chmod 700 "$work/runtime"
chown -R "$user:" "$work"
chmod 755 "$work"

echo "As $user: $filter"
cd "$build"
runuser -u "$user" -- env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" \
    TMPDIR="$work/tmp" bin/quillon_tests --gtest_filter="$filter" --gtest_brief=1 \
    --gtest_output="xml:$work/tmp/as-user.xml"
# None of them may skip again: that would mean the user could do what it should be refused.
if grep -q 'needs an ordinary user' "$work/tmp/as-user.xml"; then
    echo "A test skipped for want of an ordinary user even as $user." >&2
    exit 1
fi
