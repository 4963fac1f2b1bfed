#!/usr/bin/env bash
# Builds Quillon, starts it under a virtual X display with the two folders of a small sample (they are
# listed under "Ordnerauswahl" and scanned into the preview) and writes a screenshot of the screen to the
# given PNG file (default: quillon-main-window.png), then writes the control gallery (every panel, label,
# button and input field look; buttons under the pointer, pressed and focused; an edit focused, the balloon
# of a refused character, a choice button with its menu and a sub-menu open) to the second file (default:
# quillon-control-gallery.png beside the first), and the filter-criteria lists (three criteria in a list
# that holds them and in one that scrolls) beside it as <gallery>-filter.png.
# Beside the main window's picture, quillon_page_shots writes the window once per settings tab
# (tab-<page>.png) and one picture per row of its table (dialogs, opened menus; see tests/shots/main.cpp), and
# quillon-scripts.png shows the preview of a folder with names in right-to-left, CJK and other scripts.
# LANG_FOR_SHOT=en_US.UTF-8 takes every picture in English; PAGE_SHOTS_OPTIONS="--only tbsSorting ..."
# limits the page pictures to the named tabs and rows.
# Usage: scripts/screenshot.sh [out.png [gallery.png]]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-quillon-main-window.png}")"
gallery="$(realpath -m "${2:-$(dirname "$out")/quillon-control-gallery.png}")"
mkdir -p "$(dirname "$out")" "$(dirname "$gallery")"

"$here/scripts/install-deps.sh"
if ! command -v xwd >/dev/null || ! command -v import >/dev/null; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends x11-apps imagemagick >/dev/null
fi
"$here/scripts/build.sh" --quiet --werror OFF "$here/build-release" Release

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sample="$work/Beispiel"
mkdir -p "$sample/Dokumente" "$sample/Fotos" "$work/home"
for f in "Bericht 2024.pdf" "Scan.PDF" "Notizen.txt" "Übersicht.xlsx"; do echo "Quillon" >"$sample/Dokumente/$f"; done
head -c 300000 /dev/zero >"$sample/Fotos/Urlaub.jpg"
head -c 120000 /dev/zero >"$sample/Fotos/Strand.png"
# Names in scripts the report font lacks or writes from the right, for quillon-scripts.png.
scripts="$work/Schriften"
mkdir -p "$scripts/עברית"
for f in "עברית/קובץ עברי.txt" "مرحبا بالعالم 123.pdf" "中文文件名.doc" "日本語のファイル.txt" "파일 이름.txt" \
    "फ़ाइल.txt" "ไฟล์.txt" "Urlaub 😀.jpg"; do echo "Quillon" >"$scripts/$f"; done

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export LANG="${LANG_FOR_SHOT:-de_DE.UTF-8}" TZ="${TZ:-Europe/Berlin}"
# Starts the program on a virtual screen of the given size with the given arguments and writes the screen to the
# file: shot SIZE FILE ARGUMENTS...
shot() {
    local size="$1" file="$2"
    shift 2
    xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
        file="$1"
        shift
        "$@" &
        pid=$!
        sleep 6
        xwd -root -silent | convert xwd:- "$file"
        kill "$pid"
    ' _ "$file" "$here/build-release/bin/quillon" "$@"
    echo "$file"
}
shot 1400x900 "$out" "$sample/Dokumente" "$sample/Fotos"

# The preview of a folder whose names use Hebrew, Arabic, CJK, Hangul, Devanagari, Thai and emoji.
scripts_out="$(dirname "$out")/quillon-scripts.png"
# The window fills the screen, so the preview shows most rows.
shot 1400x1000 "$scripts_out" -geometry 1400x1000+0+0 "$scripts"

# shellcheck disable=SC2086 # the options are words
xvfb-run -a -s "-screen 0 1400x900x24" "$here/build-release/bin/quillon_page_shots" ${PAGE_SHOTS_OPTIONS:-} \
    "$(dirname "$out")" "$sample/Dokumente" "$sample/Fotos"

xvfb-run -a -s "-screen 0 1400x900x24" "$here/build-release/bin/quillon_control_gallery" "$gallery"
echo "$gallery"
echo "${gallery%.png}-filter.png"
