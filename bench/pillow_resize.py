#!/usr/bin/env python3
"""The Pillow peer: resize every file named (50 % or longer side 1024) with a box filter and save
at quality 90, 4:2:0. --draft lets the JPEG decoder shrink on load first."""
import argparse
import os

from PIL import Image

parser = argparse.ArgumentParser()
parser.add_argument("--percent", type=int)
parser.add_argument("--pixels", type=int)
parser.add_argument("--draft", action="store_true")
parser.add_argument("--out", required=True)
parser.add_argument("files", nargs="+")
args = parser.parse_args()

for path in args.files:
    with Image.open(path) as image:
        width, height = image.size
        if args.percent:
            size = (round(width * args.percent / 100), round(height * args.percent / 100))
        else:
            scale = args.pixels / max(width, height)
            size = (round(width * scale), round(height * scale))
        if args.draft:
            image.draft("RGB", size)
        resized = image.convert("RGB").resize(size, Image.BOX)
        name = os.path.splitext(os.path.basename(path))[0] + ".jpg"
        resized.save(os.path.join(args.out, name), quality=90, subsampling=2)
