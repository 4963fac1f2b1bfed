#!/usr/bin/env bash
# Makes the files of video/ for the metadata end-to-end test and the video reader's tests with Debian's
# tools. They are committed, so the tests need none of these tools; after changing a file here, work
# the expected cells of video.csv out again by hand and update the reader's tests.
#   apt-get install ffmpeg python3
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/video"
rm -f ./*

ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }
exact=(-fflags +bitexact -flags:v +bitexact -flags:a +bitexact)
# One second of a small test picture at a frame rate, and of a tone.
picture() { echo "testsrc=size=$1:rate=$2:duration=1"; }
tone="sine=frequency=440:sample_rate=8000:duration=1"

# 25 frames a second shown at 16:9, AAC sound, a title and the moment encoding ended.
ff -f lavfi -i "$(picture 160x90 25)" -f lavfi -i "$tone" -aspect 16:9 -c:v mpeg4 -q:v 31 -c:a aac -b:a 16k \
    -metadata title=Clip -metadata creation_time=2010-05-01T12:34:56Z "${exact[@]}" pal-16x9.mp4

# 30000/1001 frames a second shown at 4:3, Vorbis sound.
ff -f lavfi -i "$(picture 160x120 30000/1001)" -f lavfi -i "$tone" -aspect 4:3 -c:v mpeg4 -q:v 31 \
    -c:a libvorbis -q:a 0 "${exact[@]}" ntsc-4x3.mkv

# 24000/1001 frames a second, MP3 sound (a codec the container names).
ff -f lavfi -i "$(picture 160x90 24000/1001)" -f lavfi -i "$tone" -c:v mpeg4 -q:v 31 -c:a libmp3lame -b:a 8k \
    "${exact[@]}" film.avi

# 50 frames a second without any sound.
ff -f lavfi -i "$(picture 160x90 50)" -an -c:v mpeg4 -q:v 31 "${exact[@]}" silent-50fps.mp4

# Windows Media as ffmpeg writes it: its header holds a zero date, which the library reports as
# 1970-01-01 00:00:00 UTC.
ff -f lavfi -i "$(picture 160x90 25)" -f lavfi -i "$tone" -c:v wmv2 -q:v 31 -c:a wmav2 -b:a 24k "${exact[@]}" \
    zero-date.wmv

# Nothing but an MP4 movie header: created 2010-05-01 12:34:56 UTC, one empty track of 5,025,678 ms
# (1 h 23 min 45.678 s).
python3 - <<'PY'
import calendar, struct
def box(kind, payload): return struct.pack(">I", 8 + len(payload)) + kind + payload
created = calendar.timegm((2010, 5, 1, 12, 34, 56)) + 2082844800  # MP4 times count from 1904
scale, duration = 1000, 5025678
matrix = struct.pack(">9I", 0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000)
mvhd = box(b"mvhd", struct.pack(">5I", 0, created, created, scale, duration) + struct.pack(">IH", 0x10000, 0x100)
           + bytes(10) + matrix + bytes(24) + struct.pack(">I", 2))
tkhd = box(b"tkhd", struct.pack(">6I", 7, created, created, 1, 0, duration) + bytes(16) + matrix + bytes(8))
mdhd = box(b"mdhd", struct.pack(">5I", 0, created, created, scale, duration) + struct.pack(">HH", 0x55C4, 0))
hdlr = box(b"hdlr", bytes(8) + b"vide" + bytes(13))
moov = box(b"moov", mvhd + box(b"trak", tkhd + box(b"mdia", mdhd + hdlr)))
ftyp = box(b"ftyp", b"isom" + struct.pack(">I", 0x200) + b"isommp41")
open("header.mp4", "wb").write(ftyp + moov)
PY

printf 'no video\n' >notes.txt
