#!/usr/bin/env bash
# Makes bench/corpus-formats/{heic,avif,webp,tiff} from every fifth photograph of bench/corpus by
# size up to 7 megapixels (seven photographs of 1.3 to 6.2 megapixels, 26.2 in all: encoding HEVC
# and AV1 takes minutes a picture on this machine), each written by its
# format's own tool as a phone, a browser or a scanner would: heif-enc (HEVC, quality 80, and AV1,
# quality 70), cwebp (quality 85) and Pillow's deflate TIFF (libtiff; strips of 8 KiB or so).
# Needs bench/make-corpus.sh first, libheif-examples, webp and Pillow.
set -euo pipefail
cd "$(dirname "$0")"
[ -d corpus ] || { echo "make-format-corpora: run bench/make-corpus.sh first" >&2; exit 1; }
mkdir -p corpus-formats/{heic,avif,webp,tiff}
/usr/bin/python3 - <<'PY' | while read -r name; do
import os
from PIL import Image
sizes = sorted((Image.open(os.path.join("corpus", f)).size, f) for f in os.listdir("corpus"))
by_pixels = sorted(sizes, key=lambda s: (s[0][0] * s[0][1], s[1]))
for index, ((width, height), name) in enumerate(by_pixels):
    if index % 5 == 0 and width * height <= 7_000_000:
        print(name)
PY
  stem=${name%.*}
  [ -f "corpus-formats/heic/$stem.heic" ] || heif-enc -q 80 "corpus/$name" -o "corpus-formats/heic/$stem.heic" >/dev/null
  [ -f "corpus-formats/avif/$stem.avif" ] || heif-enc -A -q 70 -p speed=8 "corpus/$name" -o "corpus-formats/avif/$stem.avif" >/dev/null
  [ -f "corpus-formats/webp/$stem.webp" ] || cwebp -quiet -q 85 -metadata exif,icc "corpus/$name" -o "corpus-formats/webp/$stem.webp"
  [ -f "corpus-formats/tiff/$stem.tif" ] ||
    /usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2], compression="tiff_adobe_deflate")' \
      "corpus/$name" "corpus-formats/tiff/$stem.tif"
done
du -sh corpus-formats/* >&2
