#!/usr/bin/env bash
# Makes the office and PDF fixtures of tests/data/metadata/document/ and tests/data/metadata/pdf/ with
# Debian's tools. They are committed, so the tests need none of these tools; run this again only to
# change a fixture, and update the tests and the expected CSV files with it.
#   apt-get install libreoffice-writer-nogui qpdf python3
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p document pdf

# One short text with every property LibreOffice keeps, in a flat OpenDocument file.
cat >"$work/office.fodt" <<'FODT'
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
    soffice --headless --convert-to "$format" --outdir "$work" "$work/office.fodt" >/dev/null 2>&1
done
cp "$work/office.doc" "$work/office.docx" "$work/office.odt" document/

python3 - "$work" <<'PY'
import re, sys, zipfile

work = sys.argv[1]

# The office PDF gets fixed dates instead of the time of the conversion: the creation date with a zone
# of hours alone. qpdf writes its cross-reference table anew below.
data = open(f"{work}/office.pdf", "rb").read()
data = re.sub(rb"/CreationDate\s*\([^)]*\)", b"/CreationDate (D:20230415103000+01) /ModDate (D:20230502081500Z)", data)
open(f"{work}/dated.pdf", "wb").write(data)

def pdf(name, info, pages=1, version="1.4"):
    """A PDF written as text, with its cross-reference table computed."""
    kids = " ".join(f"{3 + i} 0 R" for i in range(pages))
    objects = ["<< /Type /Catalog /Pages 2 0 R >>", f"<< /Type /Pages /Kids [{kids}] /Count {pages} >>"]
    objects += ["<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>"] * pages
    trailer = f"/Root 1 0 R"
    if info:
        objects.append("<< " + " ".join(f"{k} {v}" for k, v in info) + " >>")
        trailer += f" /Info {len(objects)} 0 R"
    out = f"%PDF-{version}\n".encode("latin-1")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += f"{number} 0 obj\n{body}\nendobj\n".encode("latin-1")
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode("latin-1")
    out += b"".join(f"{o:010d} 00000 n \n".encode("latin-1") for o in offsets)
    out += f"trailer\n<< /Size {len(objects) + 1} {trailer} >>\nstartxref\n{xref}\n%%EOF\n".encode("latin-1")
    open(name, "wb").write(out)

# Three pages; a title with a colon; dates in winter with a full zone and in summer in UTC.
pdf("pdf/colon.pdf", [("/Title", "(A:B)"), ("/Author", "(Anna)"), ("/CreationDate", "(D:20200115103000+01'00')"),
                      ("/ModDate", "(D:20200715103000Z)")], pages=3, version="1.7")
# The year 2000 written as "19100", and a date of the year alone.
pdf("pdf/dates.pdf", [("/Title", "(Old dates)"), ("/CreationDate", "(D:191000115103000)"), ("/ModDate", "(D:2020)")])
# No document information at all.
pdf("pdf/noinfo.pdf", [])
open("pdf/notapdf.pdf", "w").write("This is plain text under a PDF name.\n")

# An Office package written by hand: a title with an attribute, character references, a date in UTC,
# one without a zone and one that is no date; no application part, so the counts read 0.
core = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<dc:title xml:lang="de">Report</dc:title><dc:subject>R&amp;D &#8364;</dc:subject><dc:creator>Anna</dc:creator>
<cp:category>Intern</cp:category><cp:revision>1234</cp:revision><cp:lastPrinted>soon</cp:lastPrinted>
<dcterms:created xsi:type="dcterms:W3CDTF">2023-04-15T10:30:00Z</dcterms:created>
<dcterms:modified xsi:type="dcterms:W3CDTF">2023-04-15T10:30:00</dcterms:modified>
</cp:coreProperties>"""
with zipfile.ZipFile("document/report.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr(zipfile.ZipInfo("[Content_Types].xml", (2023, 4, 15, 10, 30, 0)), "<Types/>")
    z.writestr(zipfile.ZipInfo("docProps/core.xml", (2023, 4, 15, 10, 30, 0)), core)
open("document/notazip.docx", "w").write("This is plain text under an Office name.\n")
PY
qpdf --deterministic-id "$work/dated.pdf" pdf/office.pdf >/dev/null 2>&1 || [ $? -eq 3 ] # 3: written, with warnings about the old table
qpdf --encrypt u o 256 -- pdf/colon.pdf pdf/encrypted.pdf
