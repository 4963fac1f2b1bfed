#!/usr/bin/env bash
# Makes the files of audio/ for the metadata end-to-end test and the audio reader's tests with Debian's
# tools. They are committed, so the tests need none of these tools; after changing a file here, work
# the expected cells of audio.csv out again by hand and update the reader's tests.
#   apt-get install ffmpeg vorbis-tools flac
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
