#!/usr/bin/env bash
# Makes the office and PDF fixtures of this folder with Debian's tools. They are committed, so the tests
# need none of these tools; run this again only to change a fixture, and update the tests with it.
#   apt-get install libreoffice-writer-nogui qpdf python3
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One short text with every property LibreOffice keeps, in a flat OpenDocument file.
cat >"$work/smoke.fodt" <<'FODT'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:meta>
  <dc:title>Quarterly R&amp;D: Report</dc:title>
  <dc:subject>Research</dc:subject>
  <dc:description>Smoke test for the document reader</dc:description>
  <meta:keyword>budget</meta:keyword>
  <meta:initial-creator>Jörg Müller</meta:initial-creator>
  <dc:creator>Anna Schmidt</dc:creator>
  <meta:creation-date>2023-04-15T10:30:00</meta:creation-date>
  <dc:date>2023-05-02T08:15:00</dc:date>
  <meta:editing-cycles>4</meta:editing-cycles>
 </office:meta>
 <office:body>
  <office:text>
   <text:p>Hello world from the smoke file.</text:p>
  </office:text>
 </office:body>
</office:document>
FODT

export HOME="$work/home"
for format in doc docx odt pdf; do
    soffice --headless --convert-to "$format" --outdir "$work" "$work/smoke.fodt" >/dev/null 2>&1
done
cp "$work/smoke.doc" "$work/smoke.docx" "$work/smoke.odt" .

# The PDF gets fixed dates instead of the time of the conversion: the creation date with a zone of
# hours alone; qpdf writes the cross-reference table anew.
python3 - "$work/smoke.pdf" "$work/dated.pdf" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
data = re.sub(rb"/CreationDate\s*\([^)]*\)", b"/CreationDate (D:20230415103000+01) /ModDate (D:20230502081500Z)", data)
open(sys.argv[2], "wb").write(data)
PY
qpdf --deterministic-id "$work/dated.pdf" smoke.pdf >/dev/null 2>&1 || [ $? -eq 3 ] # 3: written, with warnings about the old table
