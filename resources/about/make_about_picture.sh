#!/usr/bin/env bash
# Draws resources/about/about_picture.png, the 598 x 300 picture of the About window, with
# ImageMagick (needed only to draw it again). The window shows the middle of it, columns 104 to
# 467 and rows 64 to 225, so everything that must be read sits there; the rest is background
# and the charge curve running out of the frame.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 598x300 gradient:'#0b2a8a'-'#051245' \
  -fill none -stroke '#1d3c9a' -strokewidth 1 \
  -draw "line 0,96 598,96" -draw "line 0,160 598,160" -draw "line 0,224 598,224" \
  -draw "line 160,0 160,300" -draw "line 300,0 300,300" -draw "line 440,0 440,300" \
  -stroke '#3fbf5f' -strokewidth 3 \
  -draw "line 0,262 60,236 line 60,236 120,224 line 120,224 200,218 line 200,218 280,212 line 280,212 360,204 line 360,204 430,190 line 430,190 480,168 line 480,168 530,150 line 530,150 598,146" \
  -stroke '#f5c518' -strokewidth 2 \
  -draw "line 0,250 90,250 line 90,250 180,251 line 180,251 300,251 line 300,251 420,250 line 420,250 480,236 line 480,236 540,214 line 540,214 598,206" \
  -stroke none -fill '#051245' -draw "rectangle 104,64 467,196" \
  -fill none -stroke '#f5c518' -strokewidth 5 -draw "roundrectangle 120,84 190,138 8,8" \
  -stroke none -fill '#f5c518' -draw "rectangle 191,100 198,122" \
  -fill '#3fdc4a' -draw "rectangle 128,92 145,130" -draw "rectangle 150,92 167,130" \
  -fill white -draw "polygon 176,86 160,114 170,114 162,138 184,104 173,104 182,86" \
  -font DejaVu-Sans-Bold -pointsize 34 -fill white -annotate +210+124 'VOLTARIS' \
  -font DejaVu-Sans -pointsize 13 -fill '#f5c518' -annotate +211+146 'Battery charger companion' \
  -fill '#c8d2f0' -pointsize 11 -annotate +120+176 'Voltdesk: monitor, recorder and run files' \
  -fill '#8f9cc8' -annotate +120+190 'Click or press a key to close' \
  -fill '#f5c518' -draw "rectangle 104,196 467,198" \
  -strip -depth 8 -define png:color-type=2 about_picture.png
