#!/usr/bin/env bash
# Renders the application icon's PNG sizes from vantorvideo.svg. The PNGs are
# committed, so building and packaging never need the renderer (Debian's
# librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for size in 16 32 48 64 128; do
    rsvg-convert --width "$size" --height "$size" --output "$here/vantorvideo-$size.png" \
        "$here/vantorvideo.svg"
done
