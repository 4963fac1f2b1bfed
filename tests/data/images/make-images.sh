#!/usr/bin/env bash
# Makes the picture fixtures of this folder with Debian's tools. They are committed, so the tests
# need none of these tools; run this again only to change a fixture, and update the tests with it.
#   apt-get install imagemagick libopenjp2-tools libheif-examples python3
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
im=/usr/bin/convert # ImageMagick itself, whatever else is first on PATH

# Three frames of 16 x 12 pixels, one colour each: a 1-bit (two-entry) global colour table.
"$im" -size 16x12 xc:red xc:green xc:blue -loop 0 anim.gif

# Three pages of 16 x 12 RGB pixels, 8 bits per sample, 300 dots per inch.
"$im" -size 16x12 xc:red xc:green xc:blue -type TrueColor -depth 8 -density 300 -units PixelsPerInch \
    -compress zip pages.tif

# 16 x 12, 24-bit true colour, uncompressed.
"$im" -size 16x12 xc:orange -type TrueColor -depth 8 -compress none picture.tga

# A binary portable pixmap (P6, maxval 255) under the extension the picture list knows.
"$im" -size 16x12 xc:blue -depth 8 "ppm:picture.pxm"

# JPEG 2000 in its JP2 box file, 16 x 12 RGB, 8 bits per component (two resolution levels: the
# default six need a bigger picture).
"$im" -size 16x12 xc:teal -depth 8 "$work/in.ppm"
opj_compress -n 2 -i "$work/in.ppm" -o picture.jp2 >/dev/null

# HEIF, 64 x 64: a size the encoder needs no padding for (a padded picture carries two sizes).
"$im" -size 64x64 xc:purple "$work/in.png"
heif-enc -q 50 -o picture.heic "$work/in.png" >/dev/null

# Bytes that are no picture at all, under a camera raw name.
python3 -c 'import random,sys; r=random.Random(20); sys.stdout.buffer.write(bytes(r.randrange(256) for _ in range(2048)))' \
    >noise.cr2
