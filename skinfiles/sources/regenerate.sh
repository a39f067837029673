#!/usr/bin/env bash
# Regenerates every image and the skin.xml files of the three skins, and the tray
# icons, from draw_skins.py. Needs Debian's python3-pil, fonts-dejavu-core and
# ImageMagick; the generated files are committed, so building never needs them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
skins=$(dirname "$here")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -rf "$skins/MiniVantorSkin/images" "$skins/MiniVantorUserContactSkin/images" \
    "$skins/MiniVantorVideoSkin/images"
/usr/bin/python3 "$here/draw_skins.py" "$skins" "$work"

# Multi-size icons with uncompressed (BMP) entries, which every ICO reader takes.
for name in CorvaneIcon CorvaneIconConnecting; do
    convert "$work/$name-16.png" "$work/$name-24.png" "$work/$name-32.png" "$work/$name-48.png" \
        -define icon:format=bmp "$skins/MiniVantorSkin/$name.ico"
done
