#!/usr/bin/env bash
# Makes the video and audio fixtures of this folder with Debian's tools. They are committed, so the
# tests need none of these tools; run this again only to change a fixture, and update the tests with it.
#   apt-get install ffmpeg vorbis-tools
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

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

# Vorbis with comments: title T, artist A, track 3, album and year.
ff -f lavfi -i "$tone" -ac 1 "${exact[@]}" "$work/tone.wav"
oggenc -Q -q -1 -s 3 -t T -a A -N 3 -l Alb -d 2004 -o tagged.ogg "$work/tone.wav"
