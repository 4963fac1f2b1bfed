#!/usr/bin/env bash
# Proves the README's first command as CI sees it: scripts/run.sh builds what it always builds, but with warnings as
# errors (a warning that only the optimised build shows fails here), then runs command mode once over a small folder
# and checks the CSV it writes. Non-zero on any failure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Beispiel/Fotos" "$work/home"
names=("Bericht 2024.txt" "Übersicht.pdf" "Fotos/Urlaub.jpg")
for name in "${names[@]}"; do echo "Quillon" >"$work/Beispiel/$name"; done
# A profile as small as one can be: what it leaves out keeps the built-in defaults.
cat >"$work/Liste.qnlp" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Quillon-Profile>
  <Info><Version>5</Version></Info>
  <Sort/>
  <Export><ExportType>expCsv</ExportType></Export>
</Quillon-Profile>
XML

status=0
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    QUILLON_WERROR=ON "$here/scripts/run.sh" /profilefilename "$work/Liste.qnlp" \
    /exportfilename "$work/Liste.csv" "$work/Beispiel/" || status=$?
if ((status != 0)); then
    echo "run-check: scripts/run.sh ended with exit code $status" >&2
    exit 1
fi
[ -s "$work/Liste.csv" ] || { echo "run-check: no CSV was written" >&2; exit 1; }
for name in "${names[@]}"; do
    grep -qF "$(basename "$name")" "$work/Liste.csv" || {
        echo "run-check: the CSV does not list \"$name\":" >&2
        cat "$work/Liste.csv" >&2
        exit 1
    }
done
echo "run-check: scripts/run.sh built the program with warnings as errors and wrote the CSV of the sample folder"
