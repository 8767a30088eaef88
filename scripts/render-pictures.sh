#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders the strip's pictures and the window icon into one contact sheet for review:
# each picture enlarged with hard pixel edges, then a last row with all of them at real size.
# Usage: scripts/render-pictures.sh [out.png] [scale]   (defaults: pictures.png, 8)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
images=$root/src/qt/images
out=${1:-pictures.png}
scale=${2:-8}
# A desktop-like blue, so the icon's transparent surround shows as such.
ground='#3a6ea5'

command -v convert >/dev/null 2>&1 || { echo "render-pictures: ImageMagick's convert is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# tile NAME FACTOR: one picture on the ground colour, scaled by FACTOR, with a margin.
tile() {
    convert "$images/$1.xpm" -background "$ground" -flatten -scale "$(($2 * 100))%" \
        -bordercolor "$ground" -border "$(($2 + 4))" "$work/$1@$2.png"
    echo "$work/$1@$2.png"
}

# row FILE FACTOR NAME...: the named pictures side by side, centred vertically.
row() {
    file=$1 factor=$2
    shift 2
    tiles=
    for name in "$@"; do tiles="$tiles $(tile "$name" "$factor")"; done
    # shellcheck disable=SC2086  # the tile paths hold no spaces (mktemp)
    convert -background "$ground" -gravity center $tiles +append "$work/$file"
}

letters="folder_a folder_b folder_c folder_d folder_e"
numerals="folder_i folder_ii folder_iii folder_iv folder_v"
buttons="open_folder floppy mae_yellow mae_grey"
icon="mouse_32 mouse_16"

# shellcheck disable=SC2086  # the name lists split on purpose
{
    row 1.png "$scale" $letters
    row 2.png "$scale" $numerals
    row 3.png "$scale" $buttons $icon
    row 4.png 1 $letters $numerals $buttons $icon
}
convert -background "$ground" -gravity west "$work/1.png" "$work/2.png" "$work/3.png" \
    "$work/4.png" -append "$out"
echo "$out"
