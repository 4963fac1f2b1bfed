#!/usr/bin/env bash
# Makes the pictures of image/ for the metadata end-to-end test with Debian's tools. They are
# committed, so the test needs none of these tools; after changing a file here, work the expected
# cells of image.csv out again by hand.
#   apt-get install imagemagick exiv2 python3
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/image"
im=/usr/bin/convert # ImageMagick itself, whatever else is first on PATH
rm -f ./*

# The IPTC items are written as a Photoshop segment by hand: exiv2 refuses a second item of a
# dataset that may not repeat, which is what the City items below show. Arguments: the JPEG, then
# record:dataset=value pairs; a value given as hex:... is raw bytes.
iptc() {
    python3 - "$@" <<'PY'
import struct, sys
name, items = sys.argv[1], sys.argv[2:]
block = b""
for item in items:
    key, value = item.split("=", 1)
    record, dataset = (int(x) for x in key.split(":"))
    data = bytes.fromhex(value[4:]) if value.startswith("hex:") else value.encode("utf-8")
    block += struct.pack(">BBBH", 0x1C, record, dataset, len(data)) + data
resource = b"8BIM\x04\x04\x00\x00" + struct.pack(">I", len(block)) + block + (b"\x00" if len(block) % 2 else b"")
segment = b"Photoshop 3.0\x00" + resource
jpeg = open(name, "rb").read()
open(name, "wb").write(jpeg[:2] + b"\xFF\xED" + struct.pack(">H", len(segment) + 2) + segment + jpeg[2:])
PY
}

# The exiv2 byte list of a text as UTF-16LE with its closing NUL (the Windows-specific XP entries).
xp() { python3 -c 'import sys; print(" ".join(str(b) for b in (sys.argv[1] + "\0").encode("utf-16-le")))' "$1"; }

# A camera picture with everything: EXIF (its resolution stands in for the JFIF density, which
# gives none) and IPTC in UTF-8 with two City items, the later one winning.
"$im" -size 64x48 xc:steelblue -type TrueColor -quality 85 photo.jpg
exiv2 -M"set Exif.Image.Make Canon" -M"set Exif.Image.Model Canon EOS 5D" \
    -M"set Exif.Image.Artist Anna Muster" -M"set Exif.Image.ImageDescription Tür/Tor" \
    -M"set Exif.Image.Copyright Anna Muster" -M"set Exif.Image.XResolution 300/1" \
    -M"set Exif.Image.YResolution 300/1" -M"set Exif.Image.ResolutionUnit 2" -M"set Exif.Image.Rating 3" \
    -M"set Exif.Image.XPTitle $(xp 'Brücke')" -M"set Exif.Image.XPAuthor $(xp 'Anna')" \
    -M"set Exif.Image.XPComment $(xp 'Abendlicht')" -M"set Exif.Image.XPKeywords $(xp 'Brücke;Fluss')" \
    -M"set Exif.Image.XPSubject $(xp 'Stadt')" \
    -M"set Exif.Photo.DateTimeOriginal 2023:04:15 10:30:00" -M"set Exif.Photo.Flash 16" \
    -M"set Exif.Photo.FNumber 28/10" -M"set Exif.Photo.ExposureTime 1/250" -M"set Exif.Photo.ISOSpeedRatings 200" \
    -M"set Exif.Photo.FocalLength 45/2" -M"set Exif.Photo.FocalLengthIn35mmFilm 80" \
    -M"set Exif.Photo.MaxApertureValue 297/100" -M"set Exif.Photo.MeteringMode 5" \
    -M"set Exif.Photo.SubjectDistance 3/2" -M"set Exif.Photo.PixelXDimension 64" \
    -M"set Exif.Photo.PixelYDimension 48" -M"set Exif.Photo.UserComment charset=Unicode Grüße" \
    mo photo.jpg
iptc photo.jpg "1:90=hex:1b2547" "2:5=Brücke" "2:55=20200101" "2:60=103000+0100" "2:80=Anna" \
    "2:90=Berlin" "2:90=Mün/chen" "2:92=Altstadt" "2:95=Bayern" "2:100=DEU" "2:101=Deutschland" \
    "2:105=Abend" "2:110=Agentur" "2:115=Archiv"

# IPTC only, without the UTF-8 marker (so Windows-1252), with an envelope item 1:80 that must not
# become the author: the photo date comes from the IPTC creation date. Grey: one 8-bit component.
"$im" -size 32x24 xc:gray -quality 85 iptc-only.jpg
iptc iptc-only.jpg "1:80=103000+0100" "2:90=hex:4bf66c6e" "2:55=20230415" "2:101=Deutschland"

# EXIF with a fired automatic flash, an f-number above 10 with a fraction, two seconds of exposure and
# a metering mode without a name; its frame header states height 0, so the EXIF height stands in.
"$im" -size 40x30 xc:darkred -type TrueColor -quality 85 exposure.jpg
python3 - <<'PY'
data = bytearray(open("exposure.jpg", "rb").read())
sof = data.index(b"\xFF\xC0")
data[sof + 5:sof + 7] = b"\x00\x00"
open("exposure.jpg", "wb").write(data)
PY
exiv2 -M"set Exif.Image.Make NIKON CORPORATION" -M"set Exif.Image.Model NIKON D850" \
    -M"set Exif.Photo.Flash 25" -M"set Exif.Photo.FNumber 113/10" -M"set Exif.Photo.ExposureTime 2/1" \
    -M"set Exif.Photo.MeteringMode 7" -M"set Exif.Photo.PixelXDimension 40" \
    -M"set Exif.Photo.PixelYDimension 3000" mo exposure.jpg

# A PNG of 10 x 20 RGB pixels without a physical size (so 96 dpi), from own bytes.
python3 - <<'PY'
import struct, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\x00" + b"\x80" * 30 for _ in range(20))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 10, 20, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
open("plain.png", "wb").write(png)
PY

# Three TIFF pages of 16 x 12 RGB pixels at 300 dpi; three GIF frames with a two-colour table.
"$im" -size 16x12 xc:red xc:green xc:blue -type TrueColor -depth 8 -density 300 -units PixelsPerInch \
    -compress zip pages.tif
"$im" -size 16x12 xc:red xc:green xc:blue -loop 0 anim.gif

# Noise under a camera raw name, and a file that is no picture.
python3 -c 'import random,sys; r=random.Random(7); sys.stdout.buffer.write(bytes(r.randrange(256) for _ in range(1024)))' \
    >noise.cr2
printf 'no picture\n' >notes.txt
