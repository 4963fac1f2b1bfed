#!/usr/bin/env bash
# Installs every Debian package Quillon needs to build, run and test. Idempotent and quiet.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-translations-l10n qt6-l10n-tools
    libgl-dev libxkbcommon-dev
    libpugixml-dev libpcre2-dev zlib1g-dev libjpeg-dev libpng-dev
    libfreetype-dev libharfbuzz-dev libfontconfig-dev
    libexiv2-dev libqpdf-dev libgsf-1-dev libzip-dev libmediainfo0v5
    fonts-liberation2 fonts-dejavu-core fonts-droid-fallback fonts-noto-core fonts-nanum libicu-dev
    googletest libgtest-dev libgmock-dev
    python3 python3-xlrd python3-fusepy xvfb xauth
    qpdf poppler-utils
    tree time locales
    btrfs-progs exfat-fuse exfatprogs acl
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq >/dev/null
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The German and English locales, as a user's machine has them: the tests must pass with the C library speaking
# German too. Debian's locale-gen ignores names given to it, so localedef makes them.
for name in de_DE en_US; do
    locale -a 2>/dev/null | grep -qx "$name.utf8" || $SUDO localedef -i "$name" -c -f UTF-8 "$name.UTF-8"
done
