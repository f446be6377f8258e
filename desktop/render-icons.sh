#!/usr/bin/env bash
# Renders the committed PNG pictures from their SVG sources. Run it by hand
# after changing an SVG and commit the results: the build itself needs no
# converter. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"

# The application icon in the larger sizes of the hicolor theme; 16 and 24
# pixels are drawn by hand, pixel by pixel (pixelart/render.py).
for n in 32 48 64 128 256; do
  mkdir -p "hicolor/${n}x${n}/apps"
  rsvg-convert -w "$n" -h "$n" corvane.svg -o "hicolor/${n}x${n}/apps/corvane.png"
done

# The bundled button pictures: drawn on a 16-pixel grid, so 16 and 32 are
# exact; 24 and 48 serve scale factors of 1.5 and 3.
for svg in buttons/*.svg; do
  name="$(basename "$svg" .svg)"
  for n in 16 24 32 48; do
    mkdir -p "buttons/$n"
    rsvg-convert -w "$n" -h "$n" "$svg" -o "buttons/$n/$name.png"
  done
done
