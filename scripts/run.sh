#!/usr/bin/env bash
# Installs what is needed, builds Quillon (Release) and starts it with the given arguments.
# Only the program and what it loads are built. A warning does not stop the build: another compiler version may
# warn where ours does not. QUILLON_WERROR=ON makes warnings errors (CI builds this way).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" --quiet --werror "${QUILLON_WERROR:-OFF}" "$here/build-release" Release quillon
exec "$here/build-release/bin/quillon" "$@"
