#!/usr/bin/env bash
# Draws the main window's images into resources/resources/images/.
#   tools/draw_images.sh        (needs ImageMagick and fonts-freefont-ttf)
#
# Button icons are white shapes on transparent ground: the dark button keeps
# only their alpha and paints them in its own normal, hover and disabled colours.
set -euo pipefail
cd "$(dirname "$0")/.."

out=resources/resources/images
fonts=/usr/share/fonts/truetype/freefont
bold="$fonts/FreeSansBold.ttf"
regular="$fonts/FreeSans.ttf"
mkdir -p "$out"

# Transparent canvas of WxH, white strokes; the remaining arguments draw.
icon() { # file WxH draw-arguments...
    local file=$1 size=$2; shift 2
    convert -size "$size" xc:none -fill none -stroke white "$@" -strip "PNG32:$out/$file"
}

# Small icons for the 23x22 buttons: 15x15.
icon icon_settings.png 15x15 -strokewidth 2 \
    -draw "circle 7.5,7.5 7.5,3.5" \
    -draw "line 7.5,0 7.5,2.5" -draw "line 7.5,12.5 7.5,15" \
    -draw "line 0,7.5 2.5,7.5" -draw "line 12.5,7.5 15,7.5" \
    -draw "line 2.2,2.2 4,4" -draw "line 11,11 12.8,12.8" \
    -draw "line 12.8,2.2 11,4" -draw "line 4,11 2.2,12.8"
icon icon_about.png 15x15 -strokewidth 1.5 \
    -draw "circle 7.5,7.5 7.5,1" \
    -fill white -stroke none -draw "rectangle 6.6,6.5 8.4,11.5" -draw "circle 7.5,4.2 7.5,3.1"
icon icon_help.png 15x15 -strokewidth 1.5 \
    -draw "circle 7.5,7.5 7.5,1" \
    -draw "path 'M 5.3,5.8 C 5.3,3.4 9.7,3.4 9.7,5.8 C 9.7,7.4 7.5,7.4 7.5,9.2'" \
    -fill white -stroke none -draw "circle 7.5,11.4 7.5,10.5"
icon icon_open.png 15x15 -strokewidth 1.5 \
    -draw "path 'M 1,3 L 5.5,3 L 7,4.5 L 13.5,4.5 L 13.5,12.5 L 1,12.5 Z'" \
    -draw "line 1,6.5 13.5,6.5"
icon icon_undo_small.png 15x15 -strokewidth 1.6 \
    -draw "line 3,3 12,12" -draw "line 12,3 3,12"

# Header button icons: fix time (120x46 button) and undo (46x46 button).
icon icon_fix_time.png 84x30 -strokewidth 2.5 \
    -draw "circle 15,15 15,3" -draw "line 15,15 15,7" -draw "line 15,15 21,15" \
    -draw "line 33,15 50,15" -draw "polyline 45,10 51,15 45,20" \
    -draw "circle 69,15 69,3" -draw "line 69,15 69,7" -draw "line 69,15 75,15"
icon icon_undo.png 30x30 -strokewidth 2.6 \
    -draw "line 8,11 18,11" -draw "ellipse 18,18 7,7 270,90" -draw "line 18,25 9,25" \
    -fill white -stroke none -draw "polygon 2,11 10,4.5 10,17.5"

# Header bar background: 66 pixels high, repeated horizontally.
convert -size 64x65 gradient:"rgb(44,46,45)-rgb(22,23,23)" \
    \( -size 64x1 xc:"rgb(80,83,82)" \) +swap -append -strip "PNG24:$out/head_medium_dark_without_shadow.png"

# Small logo, 216x48: a calendar sheet and the program name.
convert -size 216x48 xc:none \
    -fill "rgb(198,213,210)" -stroke none -draw "roundrectangle 8,10 38,40 4,4" \
    -fill "rgb(36,36,36)" -draw "rectangle 11,19 35,37" \
    -fill "rgb(198,213,210)" -draw "rectangle 14,6 17,13" -draw "rectangle 29,6 32,13" \
    -draw "rectangle 15,24 20,28" -draw "rectangle 22,24 27,28" -draw "rectangle 15,30 20,34" \
    -fill "rgb(240,160,60)" -draw "rectangle 22,30 27,34" \
    -font "$bold" -pointsize 28 -fill "rgb(198,213,210)" -annotate +48+35 "Datewell" \
    -strip "PNG32:$out/logo_small.png"

# Drop area pictures, 276x110, shown at the bottom centre of the black area.
drop_picture() { # file caption
    convert -size 276x110 xc:black \
        -fill none -stroke "rgb(99,99,99)" -strokewidth 2 \
        -draw "stroke-dasharray 7 5 roundrectangle 3,3 272,106 10,10" \
        -stroke "rgb(129,136,133)" -strokewidth 2 \
        -draw "roundrectangle 118,14 158,44 3,3" \
        -draw "circle 138,29 138,22" \
        -draw "line 138,48 138,62" -draw "polyline 132,56 138,62 144,56" \
        -stroke none -fill "rgb(198,213,210)" -font "$regular" -pointsize 17 \
        -gravity north -annotate +0+72 "$2" \
        -strip "PNG24:$out/$1"
}
drop_picture drop_images_here_en.png "Drop images here"
drop_picture drop_images_here_de.png "Bilder hier ablegen"

# About box: header band background (97 pixels high, repeated) and the logo
# it shows at 87 pixels high (the small logo drawn at twice its size).
convert -size 64x96 gradient:"rgb(44,46,45)-rgb(22,23,23)" \
    \( -size 64x1 xc:"rgb(80,83,82)" \) +swap -append -strip "PNG24:$out/Head.png"
convert "$out/logo_small.png" -filter Lanczos -resize 432x96 -strip "PNG32:$out/logo.png"
