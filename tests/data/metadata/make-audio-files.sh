#!/usr/bin/env bash
# Makes the files of audio/ for the metadata end-to-end test and the audio reader's tests with Debian's
# tools. They are committed, so the tests need none of these tools; after changing a file here, work
# the expected cells of audio.csv out again by hand and update the reader's tests.
#   apt-get install ffmpeg vorbis-tools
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
