#!/usr/bin/env bash
# Makes two copies of bench/corpus for timing the colour step: corpus-prophoto, every picture
# rendered into ProPhoto RGB and tagged with it (a wide-gamut profile carried through), and
# corpus-cmyk, every picture rendered into CMYK through Ghostscript's 187 KB SWOP profile and tagged
# with it (rendered into sRGB on the way). Both through Little CMS (Pillow's ImageCms), quality 92.
# Beside each, a -bare copy: the same files with the profile's APP2 segments cut out, so that the
# cost of the colour step is timed against the very same JPEG streams.
# Needs bench/make-corpus.sh first, colord-data and libgs-common.
set -euo pipefail
cd "$(dirname "$0")"
[ -d corpus ] || { echo "make-colour-corpora: run bench/make-corpus.sh first" >&2; exit 1; }
/usr/bin/python3 - <<'PY'
import os
from PIL import Image, ImageCms

srgb = ImageCms.createProfile("sRGB")
kinds = {
    "corpus-prophoto": ("/usr/share/color/icc/colord/ProPhotoRGB.icc", "RGB", 1),
    "corpus-cmyk": ("/usr/share/color/icc/ghostscript/default_cmyk.icc", "CMYK", 0),
}
for folder, (path, mode, intent) in kinds.items():
    os.makedirs(folder, exist_ok=True)
    profile = ImageCms.getOpenProfile(path)
    data = open(path, "rb").read()
    transform = ImageCms.buildTransform(srgb, profile, "RGB", mode, renderingIntent=intent, flags=0x2000)
    for name in sorted(os.listdir("corpus")):
        out = os.path.join(folder, name)
        if os.path.exists(out):
            continue
        image = Image.open(os.path.join("corpus", name)).convert("RGB")
        ImageCms.applyTransform(image, transform).save(out, "JPEG", quality=92, icc_profile=data)
    os.makedirs(folder + "-bare", exist_ok=True)
    for name in sorted(os.listdir(folder)):
        data = open(os.path.join(folder, name), "rb").read()
        bare, at = bytearray(data[:2]), 2
        while at + 4 <= len(data) and data[at] == 0xFF and data[at + 1] != 0xDA:
            end = at + 2 + (data[at + 2] << 8 | data[at + 3])
            if not (data[at + 1] == 0xE2 and data[at + 4:at + 16] == b"ICC_PROFILE\0"):
                bare += data[at:end]
            at = end
        open(os.path.join(folder + "-bare", name), "wb").write(bare + data[at:])
PY
echo "make-colour-corpora: $(ls corpus-prophoto | wc -l) tagged, $(ls corpus-cmyk | wc -l) CMYK pictures" >&2
