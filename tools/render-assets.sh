#!/bin/sh
# Rasterise every game image with SDL2_image (the loader the game uses) at 1x
# and 3x, fail if any does not load, comes out fully transparent, or an opaque
# background has holes; then compose a 2x mock game screen for eyeballing.
# usage: tools/render-assets.sh [outdir]   (default: a fresh temp dir)
# POMELO_ASSETS=dir overrides the assets directory.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
assets=${POMELO_ASSETS:-"$here/../assets"}
out=${1:-$(mktemp -d "${TMPDIR:-/tmp}/pomelo-assets.XXXXXX")}
mkdir -p "$out"
bin="$out/render_svg"
# shellcheck disable=SC2046
cc -O1 -Wall -o "$bin" "$here/render_svg.c" $(pkg-config --cflags --libs sdl2 SDL2_image)

# name width height opaque(1)/transparent(0)
list='sky 320 480 1
paper 320 480 1
cloud 96 48 0
banana 36 36 0
banana2 36 36 0
button 140 52 0
banner-art 40 40 0
logo 240 120 0
icon/pomelo 256 256 0
back 100 40 0'

fail=0
echo "$list" | while read -r name w h opaque; do
    svg="$assets/$name.svg"
    flat=$(echo "$name" | tr / _)
    if [ ! -f "$svg" ]; then echo "MISSING $svg" >&2; exit 1; fi
    head -c 400 "$svg" | grep -q "viewBox=\"0 0 $w $h\"" ||
        { echo "$svg: viewBox is not 0 0 $w $h" >&2; exit 1; }
    if grep -Eq '<(text|filter|mask|clipPath|pattern|use|style|image)[ >/]' "$svg"; then
        echo "$svg: uses an element nanosvg cannot draw" >&2; exit 1
    fi
    # nanosvg takes bounding-box gradient coordinates without a % as pixels
    # (x2="1" is one pixel, not the whole shape), so insist on percentages.
    if grep -o '<[a-zA-Z]*Gradient [^>]*>' "$svg" | grep -v userSpaceOnUse |
        grep -Eq ' (x1|y1|x2|y2|cx|cy|r|fx|fy)="-?[0-9.]+"'; then
        echo "$svg: bounding-box gradient coordinates need a % for nanosvg" >&2; exit 1
    fi
    for scale in 1 3; do
        png="$out/$flat@${scale}x.png"
        line=$("$bin" "$svg" $((w * scale)) $((h * scale)) "$png") || exit 1
        echo "$line"
        if [ "$opaque" = 1 ]; then
            echo "$line" | grep -q 'opaque=100.0%' ||
                { echo "$svg: should be fully opaque" >&2; exit 1; }
        fi
    done
done || fail=1
[ "$fail" = 0 ] || { echo "render-assets: FAILED" >&2; exit 1; }

# Mock screens at 2x (needs ImageMagick): the game screen (sky, cloud at (112,361),
# a pomelo and a burr falling, the banner strip) and the title screen (paper, logo,
# buttons stretched to other sizes the way the front ends stretch them).
# The previews are for eyeballing; POMELO_ASSET_PREVIEW=0 (the tests) checks the images only.
if [ "${POMELO_ASSET_PREVIEW:-1}" != 0 ] && command -v convert >/dev/null 2>&1; then
    s=2
    r() { "$bin" "$assets/$1.svg" "$2" "$3" "$out/m_$(echo "$1" | tr / _).png" >/dev/null; }
    r sky $((320*s)) $((480*s)); r paper $((320*s)) $((480*s))
    r cloud $((96*s)) $((48*s)); r banana $((36*s)) $((36*s)); r banana2 $((36*s)) $((36*s))
    r banner-art $((40*s)) $((40*s)); r logo $((240*s)) $((120*s))
    r button $((140*s)) $((52*s)); r back $((100*s)) $((40*s))
    font=DejaVu-Sans-Bold
    convert -list font 2>/dev/null | grep -q "Font: $font\$" || font=Helvetica-Bold
    banner() {
        convert "$1" -fill '#2b2d42' -draw "rectangle 0,$((430*s)) $((320*s-1)),$((480*s-1))" \
            "$out/m_banner-art.png" -geometry +$((10*s))+$((435*s)) -composite \
            -font "$font" -pointsize $((13*s)) -fill '#f8f4e3' \
            -annotate +$((60*s))+$((459*s)) 'Play Pomelo: tilt, catch, dodge!' "$2"
    }
    convert "$out/m_sky.png" \
        "$out/m_cloud.png" -geometry +$((112*s))+$((361*s)) -composite \
        "$out/m_banana.png" -geometry +$((142*s))+$((318*s)) -composite \
        "$out/m_banana.png" -geometry +$((40*s))+$((120*s)) -composite \
        "$out/m_banana2.png" -geometry +$((220*s))+$((200*s)) -composite \
        -font "$font" -pointsize $((28*s)) -fill '#2b2d42' -annotate +$((12*s))+$((40*s)) '7' \
        "$out/m_game.png"
    banner "$out/m_game.png" "$out/preview-game@2x.png"
    convert "$out/m_button.png" -resize $((200*s))x$((50*s))! "$out/m_button200.png"
    convert "$out/m_button.png" -resize $((100*s))x$((40*s))! "$out/m_button100.png"
    convert "$out/m_paper.png" \
        "$out/m_logo.png" -geometry +$((40*s))+$((40*s)) -composite \
        -font "$font" -pointsize $((40*s)) -fill '#2b2d42' -gravity north -annotate +0+$((165*s)) 'Pomelo' \
        -gravity northwest \
        "$out/m_button200.png" -geometry +$((60*s))+$((240*s)) -composite \
        "$out/m_button.png" -geometry +$((90*s))+$((305*s)) -composite \
        "$out/m_button100.png" -geometry +$((30*s))+$((375*s)) -composite \
        "$out/m_back.png" -geometry +$((190*s))+$((375*s)) -composite \
        -font "$font" -pointsize $((20*s)) -fill '#ffffff' -gravity north \
        -annotate +0+$((252*s)) 'Play' -annotate +0+$((318*s)) 'About' \
        -gravity northwest -annotate +$((52*s))+$((383*s)) 'Easy' \
        -fill '#2b2d42' -annotate +$((215*s))+$((382*s)) 'Back' \
        "$out/m_title.png"
    banner "$out/m_title.png" "$out/preview-title@2x.png"
    rm -f "$out"/m_*.png
    echo "previews: $out/preview-game@2x.png $out/preview-title@2x.png"
fi
echo "render-assets: all images OK in $out"
