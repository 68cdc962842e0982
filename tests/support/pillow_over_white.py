#!/usr/bin/env python3
"""Decodes a picture with Pillow and prints it composed over white as a binary PPM: the trusted
reader the decoder tests compare with."""
import sys

from PIL import Image

image = Image.open(sys.argv[1])
image.load()
if image.mode in ("I", "I;16", "I;16B", "I;16L"):
    # 16-bit grey: Pillow would clip when converting, so scale it down ourselves.
    transparent = image.info.get("transparency")
    grey = image.point(lambda v: v / 257).convert("L")
    rgba = grey.convert("RGBA")
    if transparent is not None:
        mask = image.point(lambda v: 0 if v == transparent else 255).convert("L")
        rgba.putalpha(mask)
else:
    rgba = image.convert("RGBA")
white = Image.new("RGBA", rgba.size, (255, 255, 255, 255))
flat = Image.alpha_composite(white, rgba).convert("RGB")
sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % flat.size + flat.tobytes())
