#!/usr/bin/env bash
# Makes docs/hdr-tone-map.png: a BT.2020 PQ colour chart (a luminance ramp from black to
# 2000 cd/m² above patches of greys and colours) as HEIC, shown three ways side by side:
#   its PQ codes read as sRGB, which is what Velquo wrote of such a file before it knew nclx;
#   the light clipped at 203 cd/m² (reference white made sRGB white, no roll-off);
#   Velquo's output, tone-mapped as the README says.
#   docs/hdr-tone-map.sh [path-to-velquo]
# Needs heif-enc, heif-convert and a Python with Pillow and numpy.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/velquo}")
python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$python" tests/support/nclx_oracle.py chart pq "$work/chart.png"
heif-enc -q 90 -b 10 --matrix_coefficients 6 --colour_primaries 9 --transfer_characteristic 16 \
  "$work/chart.png" -o "$work/plain.heic" >/dev/null
# heif-enc 1.15 writes no 'nclx' box into a HEIC: the colour is stated here.
"$python" tests/support/format_oracle.py set-nclx "$work/plain.heic" "$work/pq.heic" 9 16 6
heif-convert "$work/pq.heic" "$work/libheif.png" >/dev/null
"$python" tests/support/nclx_oracle.py render "$work/libheif.png" "$work/signal.png" 9 16 signal
"$python" tests/support/nclx_oracle.py render "$work/libheif.png" "$work/clipped.png" 9 16 clipped
"$binary" compress --no-report --percent 100 --quality 95 --out "$work/out" "$work/pq.heic" >/dev/null 2>&1
"$python" - "$work" docs/hdr-tone-map.png <<'PY'
import glob, sys
from PIL import Image, ImageDraw
work, out = sys.argv[1], sys.argv[2]
panels = [("PQ codes read as sRGB (before)", work + "/signal.png"),
          ("clipped at 203 cd/m2", work + "/clipped.png"),
          ("tone-mapped (BT.2390, 203 cd/m2 white)", glob.glob(work + "/out/*.jpg")[0])]
scale, gap, label = 2, 16, 24
images = [Image.open(path).convert("RGB") for _, path in panels]
w, h = images[0].width * scale, images[0].height * scale
sheet = Image.new("RGB", (len(images) * w + (len(images) + 1) * gap, h + label + 2 * gap), (255, 255, 255))
draw = ImageDraw.Draw(sheet)
for i, ((title, _), image) in enumerate(zip(panels, images)):
    x = gap + i * (w + gap)
    draw.text((x, gap), title, fill=(0, 0, 0))
    sheet.paste(image.resize((w, h), Image.NEAREST), (x, gap + label))
sheet.save(out)
PY
echo "docs/hdr-tone-map.png"
