#!/usr/bin/python3
"""Checks velquo watermark --mark-size on a batch of mixed sizes: grey pictures of every size in
bench/corpus and a few odd ones, a blue 300 x 100 mark at --mark-size 15%; prints each output's
mark width and height, measured where the luma crosses halfway between mark and picture (JPEG
keeps luma at full resolution), against 15 % of the picture's width and 5 % (the mark's
proportion), and the largest difference.

    bench/mark_size_share.py [build/velquo]
"""
import glob
import os
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
velquo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "velquo")
sizes = {Image.open(f).size for f in glob.glob(os.path.join(HERE, "corpus", "*"))}
sizes |= {(97, 61), (123, 4567), (333, 777), (640, 480), (1001, 999), (4000, 6000), (6000, 4000)}

with tempfile.TemporaryDirectory() as work:
    os.mkdir(f"{work}/in")
    for w, h in sorted(sizes):
        Image.new("RGB", (w, h), (128, 128, 128)).save(f"{work}/in/{w}x{h}.png")
    Image.new("RGB", (300, 100), (0, 0, 255)).save(f"{work}/mark.png")
    subprocess.run([velquo, "watermark", "--mark", f"{work}/mark.png", "--mark-size", "15%", "--formats", "png",
                    "--no-report", "--out", f"{work}/out", f"{work}/in"], check=True)

    def edge(get, start):
        """Where the luma crosses halfway from the mark's (at start) to the grey picture's."""
        mark = get(start)
        middle = (mark + 128) / 2
        i = start
        while i > 0 and (get(i) - middle) * (mark - middle) > 0:
            i -= 1
        a, b = get(i), get(i + 1)
        return i + (middle - a) / (b - a)

    worst_width = worst_height = 0
    for path in sorted(glob.glob(f"{work}/out/*"), key=lambda p: Image.open(p).size):
        image = Image.open(path)
        w, h = image.size
        luma = image.convert("L").load()
        width = (w - 0.5) - edge(lambda x: luma[x, h - 3], w - 3)
        height = (h - 0.5) - edge(lambda y: luma[w - 3, y], h - 3)
        worst_width = max(worst_width, abs(width - 0.15 * w))
        worst_height = max(worst_height, abs(height - 0.05 * w))
        print(f"{w:5d} x {h:<5d} mark {width:7.2f} x {height:6.2f}   15 % of the width: {0.15 * w:7.1f} x {0.05 * w:6.1f}")
    print(f"{len(sizes)} sizes: largest difference {worst_width:.2f} px in width, {worst_height:.2f} px in height")
