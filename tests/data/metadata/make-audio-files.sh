#!/usr/bin/env bash
# Makes the files of audio/ for the metadata end-to-end test and the audio reader's tests with Debian's
# tools. They are committed, so the tests need none of these tools; after changing a file here, work
# the expected cells of audio.csv out again by hand and update the reader's tests.
#   apt-get install ffmpeg vorbis-tools flac lame
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/audio"
rm -f ./*

# One second of a tone, 8000 mono 16-bit samples a second, as a plain WAV file without tags.
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=1" -ac 1 \
    -fflags +bitexact -flags:a +bitexact tone.wav

# Vorbis comments: title T, artist A, track 3, album and a bare year.
oggenc -Q -q -1 -s 3 -t T -a A -N 3 -l Alb -d 2004 -o tagged.ogg tone.wav

# Every comment the list shows, with characters that are no good in file names, a full date (which
# gives no year), a comma in the beats per minute and a ";" in the comment.
oggenc -Q -q -1 -s 4 -t "Süße Stille" -a "Chor: Nord/Süd" -N 12 -l Lieder -d 2004-05-01 -G Klassik \
    -c ALBUMARTIST=Ensemble -c COMPOSER=Bach -c DISCNUMBER=2 -c BPM=120,5 -c "COMMENT=Live; Mitschnitt" \
    -o full.ogg tone.wav

printf 'no audio\n' >notes.txt

# FLAC: Vorbis comments in every field the list shows (two artists, a name in small letters, a track
# and disc "of", a full date, characters that are no good in file names), one comment of a name the
# list does not show, and a small cover picture; a second file without any Vorbis comment.
flac -s -8 --no-padding -o tagged.flac tone.wav
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "color=c=red:s=8x8" -frames:v 1 -fflags +bitexact cover.png
metaflac --dont-use-padding --remove-all-tags --set-tag="ARTIST=Erste" --set-tag="ARTIST=Chor: Nord/Süd" \
    --set-tag="album=Lieder" --set-tag="TITLE=Süße Stille" --set-tag="TRACKNUMBER=3/12" \
    --set-tag="DATE=2004-05-01" --set-tag="GENRE=Klassik" --set-tag="COMMENT=Live; Mitschnitt" \
    --set-tag="ALBUMARTIST=Ensemble" --set-tag="COMPOSER=Bach" --set-tag="DISCNUMBER=2/3" \
    --set-tag="MOOD=ruhig" --import-picture-from="3|image/png|Titelbild||cover.png" tagged.flac
rm cover.png
flac -s -8 --no-padding -o plain.flac tone.wav
metaflac --dont-use-padding --remove --block-type=VORBIS_COMMENT plain.flac

# WMA (ASF): title, artist, album and track as ffmpeg writes them (content description and extended
# content descriptors), and a text file named .wma.
ffmpeg -hide_banner -loglevel error -y -i tone.wav -c:a wmav2 -b:a 32k -metadata title="Süße Stille" \
    -metadata artist="Chor: Nord/Süd" -metadata album=Lieder -metadata track=3 -fflags +bitexact \
    -flags:a +bitexact tagged.wma
printf 'no audio\n' >notes.wma

# MP3 files from one second of a tone at 44100 Hz, mono:
src="$(mktemp -d)"
trap 'rm -rf "$src"' EXIT
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" -ac 1 \
    -fflags +bitexact -flags:a +bitexact "$src/tone.wav"

# Constant 128 kbit/s (MPEG-1 Layer III) with an ID3v2.3 tag in UTF-16 and an ID3v1.1 record.
lame --quiet -b 128 --tt Titel --ta Künstler --tl Album --ty 2004 --tn 3/12 --tg Rock --tc Kommentar \
    "$src/tone.wav" cbr-128.mp3

# Variable bit rate: the first frame holds a Xing header with the frame count.
lame --quiet -V 2 --tt Variabel --ta Künstler "$src/tone.wav" vbr.mp3

# Only an ID3v1.1 record with track 7 and genre 17; 32 kbit/s makes MPEG-2 frames at 22050 Hz.
lame --quiet -b 32 --id3v1-only --tt Eins --ta Zwei --tn 7 --tg Rock "$src/tone.wav" v1-only.mp3

# Free-format frames (bit-rate index 0) behind an ID3v2 tag.
lame --quiet --freeformat -b 64 --id3v2-only --tt Frei "$src/tone.wav" free-format.mp3

# An untagged encoding tagged by ffmpeg without encoding it again, as ID3v2.3 and as ID3v2.4.
lame --quiet -b 64 "$src/tone.wav" "$src/plain.mp3"
ffmpeg -hide_banner -loglevel error -y -i "$src/plain.mp3" -c copy -map_metadata -1 -fflags +bitexact \
    -metadata title=Drei -metadata artist=Ärzte -metadata album=Platte -metadata date=1999 \
    -metadata track=5/9 -metadata disc=1/2 -metadata genre="(17)" -metadata composer=Bach \
    -metadata album_artist=Ensemble -id3v2_version 3 id3v23.mp3
ffmpeg -hide_banner -loglevel error -y -i "$src/plain.mp3" -c copy -map_metadata -1 -fflags +bitexact \
    -metadata title=Vier -metadata artist=Öl -metadata date=2004-05-01 -metadata track=12 \
    -metadata genre=Metal -id3v2_version 4 id3v24.mp3

# Bit rates as ffmpeg's encoders write them, each with an ID3v2 tag in front whose bytes count in the
# file's overall bit rate but not in the audio's: constant 128 and 320 kbit/s, a variable rate, and
# FLAC. The 128 kbit/s file and an Ogg Vorbis file give the track as "3/12".
ff() { ffmpeg -hide_banner -loglevel error -y -fflags +bitexact -flags:a +bitexact "$@"; }
ff -i "$src/tone.wav" -c:a libmp3lame -b:a 128k -metadata title="Konstant 128" -metadata track=3/12 ffmpeg-128.mp3
ff -i "$src/tone.wav" -c:a libmp3lame -b:a 320k -metadata title="Konstant 320" ffmpeg-320.mp3
ff -i "$src/tone.wav" -c:a libmp3lame -q:a 4 -metadata title=Variabel ffmpeg-vbr.mp3
# A variable bit rate without a Xing header (a second of tone, then one of noise, in one channel), whose
# first frame tells nothing of the others.
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" \
    -f lavfi -i "anoisesrc=d=1:c=pink:r=44100:a=0.5:seed=7" -filter_complex "[0][1]concat=n=2:v=0:a=1" -ac 1 \
    -c:a libmp3lame -q:a 2 -write_xing 0 -metadata title=Ohne vbr-no-header.mp3
# Without any tag, left to the media library unless the frames must be counted: the same frames with the
# tag stripped, and constant 32 kbit/s (MPEG-2, 22050 Hz) behind an "Info" frame, 2.9 seconds of tone
# whose frames with the encoder's delay and padding would last 3.02 s.
ff -i vbr-no-header.mp3 -c copy -map_metadata -1 -id3v2_version 0 -write_xing 0 vbr-no-header-untagged.mp3
ff -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=2.9" -ac 1 -c:a libmp3lame -b:a 32k \
    -id3v2_version 0 cbr-untagged.mp3
ff -i tone.wav -c:a flac -metadata title=Verlustfrei ffmpeg-lossless.flac
ff -i tone.wav -c:a libvorbis -q:a 0 -metadata title=Spur -metadata track=3/12 track.ogg

# A FLAC file behind an ID3v2.3 tag (title and track "3/12"), as some taggers leave it.
python3 - <<'PY'
import struct
def frame(ident, text):
    data = b"\x00" + text.encode("latin-1")
    return ident + struct.pack(">I", len(data)) + b"\x00\x00" + data
body = frame(b"TIT2", "Vorne") + frame(b"TRCK", "3/12")
size = bytes((len(body) >> s) & 0x7F for s in (21, 14, 7, 0))
flac = open("plain.flac", "rb").read()
open("id3-front.flac", "wb").write(b"ID3\x03\x00\x00" + size + body + flac)
PY
