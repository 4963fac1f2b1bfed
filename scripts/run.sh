#!/usr/bin/env bash
# Installs what is needed, builds Quillon (Release) and starts it with the given arguments.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build-release" Release >/dev/null
exec "$here/build-release/bin/quillon" "$@"
