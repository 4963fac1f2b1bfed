#!/usr/bin/env bash
# Writes the HTML and Excel XML exports of a small sample folder in command mode and checks them by eye and
# against the CSV export (not part of CI):
# - list.htm (icons on), rendered by headless Chromium to list-html.png, beside preview.png, a screenshot of the
#   window showing the same profile's preview;
# - list.xml, converted by LibreOffice to CSV, whose file and folder rows must equal those of list.csv.
# Usage: scripts/export-check.sh [out-folder] (default: export-check); QUILLON=path/to/quillon uses that build.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-export-check}")"
mkdir -p "$out"

if [ -z "${QUILLON:-}" ]; then
    "$here/scripts/install-deps.sh"
    "$here/scripts/build.sh" --quiet --werror OFF "$here/build-release" Release
    QUILLON="$here/build-release/bin/quillon"
fi
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v soffice >/dev/null || missing+=(libreoffice-calc-nogui)
command -v xwd >/dev/null || missing+=(x11-apps)
command -v convert >/dev/null || missing+=(imagemagick)
if ((${#missing[@]})); then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sample="$work/Beispiel"
mkdir -p "$sample/Dokumente" "$sample/Fotos & Filme" "$work/home"
for f in "Bericht 2024.pdf" "Notizen.txt" "Übersicht.xlsx" "a & b.txt" "<b>fett</b>.txt"; do
    echo "Quillon" >"$sample/Dokumente/${f//\//∕}"
done
head -c 300000 /dev/zero >"$sample/Fotos & Filme/Urlaub.jpg"
head -c 120000 /dev/zero >"$sample/Fotos & Filme/Strand.png"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export LANG="${LANG_FOR_SHOT:-de_DE.UTF-8}" TZ="${TZ:-Europe/Berlin}"
unset DISPLAY WAYLAND_DISPLAY

# The fresh profile of the tests, with the export type and the icons changed.
profile() {
    sed -e "s|<ExportType>expPdf</ExportType>|<ExportType>$1</ExportType>|" \
        -e "s|<ShowIcon>False</ShowIcon>|<ShowIcon>True</ShowIcon>|g" \
        "$here/tests/data/profile/fresh.qnlp" >"$work/$1.qnlp"
    echo "$work/$1.qnlp"
}
for kind in expHtml:list.htm expXml:list.xml expCsv:list.csv; do
    rm -f "$out/${kind#*:}"
    "$QUILLON" "$sample" /profilefilename "$(profile "${kind%%:*}")" /exportfilename "$out/${kind#*:}"
done

chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1000,700 \
    --screenshot="$out/list-html.png" "file://$out/list.htm" 2>/dev/null
echo "$out/list-html.png"

xvfb-run -a -s "-screen 0 1400x900x24" bash -c '
    "$1" "$2" /profilefilename "$3" &
    pid=$!
    sleep 10
    xwd -root -silent | convert xwd:- "$4"
    kill "$pid"
' _ "$QUILLON" "$sample" "$work/expHtml.qnlp" "$out/preview.png"
echo "$out/preview.png"

# LibreOffice reads the workbook and writes its first sheet as CSV with ";" (UTF-8).
soffice --headless --norestore "-env:UserInstallation=file://$work/lo" \
    --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' --outdir "$work/lo-out" "$out/list.xml" >/dev/null 2>&1
cp "$work/lo-out/list.csv" "$out/list-xml.csv"
# The file and folder rows: those that name a file or folder of the sample. LibreOffice quotes every text
# cell, the CSV writer only where needed: quotes are left out of the comparison.
rows() { grep -E 'Dokumente|Fotos|\.(pdf|txt|xlsx|jpg|png)' "$1" | tr -d '\r"' | sed -e 's/;*$//'; }
if diff <(rows "$out/list.csv") <(rows "$out/list-xml.csv") >"$out/rows.diff"; then
    echo "Excel XML and CSV list the same file and folder rows."
else
    echo "Excel XML and CSV differ in their file and folder rows: $out/rows.diff" >&2
    exit 1
fi
