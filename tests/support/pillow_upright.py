#!/usr/bin/env python3
"""Decodes a picture with Pillow, turns it upright as its EXIF orientation says (as a viewer
shows it) and prints it as a binary PPM: the oracle of the watermark's orientation step."""
import sys

from PIL import Image, ImageOps

image = ImageOps.exif_transpose(Image.open(sys.argv[1])).convert("RGB")
sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % image.size + image.tobytes())
