#!/usr/bin/env python3
"""Reads JPEG paths on standard input and links the corpus pictures into the folder named."""
import hashlib
import os
import sys

from PIL import Image

target = sys.argv[1]
paths = [p.strip() for p in sys.stdin if p.strip()]
# Folders of renderings: a wallpaper whose images include the 5120x2880 rendering.
art = {os.path.dirname(os.path.dirname(p)) for p in paths if p.endswith("/5120x2880.jpg")}
seen = set()
for path in paths:
    if os.path.islink(path) or not os.path.isfile(path):
        continue
    if os.path.dirname(os.path.dirname(path)) in art:
        continue
    with Image.open(path) as image:
        megapixels = image.width * image.height / 1e6
    if not 1 <= megapixels <= 20:
        continue
    digest = hashlib.sha256(open(path, "rb").read()).hexdigest()
    if digest in seen:
        continue
    seen.add(digest)
    name = path.strip("/").replace("/", "_")
    os.symlink(path, os.path.join(target, name))
