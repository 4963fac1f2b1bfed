#!/usr/bin/env bash
# Smoke check of the XLS export outside CI: lists a small sample folder in command mode as XLS and as CSV
# with the fresh profile, converts the XLS with LibreOffice (headless) to CSV and shows both side by side.
# Needs a built quillon (default build/bin) and LibreOffice Calc (libreoffice-calc-nogui). Usage: scripts/xls-smoke.sh [bin-folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$(realpath "${1:-$here/build/bin}")"
command -v soffice >/dev/null || { echo "soffice is not installed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Beispiel/Dokumente" "$work/Beispiel/Fotos" "$work/home" "$work/out"
for f in "Bericht 2024.pdf" "Notizen.txt" "Grüße ✓.txt"; do echo "Quillon" >"$work/Beispiel/Dokumente/$f"; done
head -c 120000 /dev/zero >"$work/Beispiel/Fotos/Strand.png"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export LANG=de_DE.UTF-8
unset DISPLAY WAYLAND_DISPLAY

for type in expXls expCsv; do
    sed "s/<ExportType>expPdf</<ExportType>$type</" "$here/tests/data/profile/fresh.qnlp" >"$work/$type.qnlp"
done
"$bin/quillon" "$work/Beispiel" /profilefilename "$work/expXls.qnlp" /exportfilename "$work/out/list.xls"
"$bin/quillon" "$work/Beispiel" /profilefilename "$work/expCsv.qnlp" /exportfilename "$work/out/list.csv"
# A private profile keeps a running LibreOffice out of the way.
soffice --headless --norestore "-env:UserInstallation=file://$work/lo" \
    --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76' --outdir "$work/lo-out" "$work/out/list.xls" >/dev/null
echo "== LibreOffice's reading of list.xls"
cat "$work/lo-out/list.csv"
echo
echo "== quillon's list.csv"
cat "$work/out/list.csv"
