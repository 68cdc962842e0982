#!/usr/bin/python3
"""What hostile files cost velquo, whole process: wall seconds and peak memory (GNU time), medians
of --runs runs after one warm-up, for each file below, against an older velquo when --before names
one. The files are made here, in a scratch folder, by the standard library alone:

  text-bomb     a 64x64 PNG with 20 zTXt chunks each inflating to 60 MiB of zeros (about 1.2 MB)
  profiles      64 PNGs of 16x16, each with an iCCP profile of its own inflating to just under
                16 MiB (Debian's sRGB profile, padded, a number of its own near the end)
  sparse-jpg    a 1 GiB sparse file of zeros named .jpg
  empty-chunks  a 64x64 PNG with 3,000,000 empty chunks before its pixel data (36 MB), compressed
                and, for comparison, watermarked
  cut-interlaced  an interlaced RGBA PNG declaring 16384x16384 with a few hundred bytes of data

    bench/hostile.py [--velquo build/velquo] [--before OLDER-VELQUO] [--runs 3] [--only NAME,...]
                     [--scripts DIR]

--scripts writes each measured command as DIR/NAME[-before].sh (the files made first, kept in
DIR/files), for timing them side by side with another harness.
"""
import argparse
import os
import shutil
import statistics
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
parser = argparse.ArgumentParser()
parser.add_argument("--velquo", default=os.path.join(HERE, "..", "build", "velquo"))
parser.add_argument("--before", help="an older velquo to measure against")
parser.add_argument("--runs", type=int, default=3)
parser.add_argument("--only", help="comma-separated file names")
parser.add_argument("--scripts", metavar="DIR", help="write the commands and exit")
parser.add_argument("--srgb-profile", default="/usr/share/color/icc/colord/sRGB.icc")
args = parser.parse_args()


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, colour_type=2, interlace=0, before_pixels=b"", pixels=None):
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour_type]
    if pixels is None:
        row = b"\0" + bytes((x * 7) % 256 for x in range(width * channels))
        pixels = zlib.compress(row * height)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + before_pixels + chunk(b"IDAT", pixels)
            + chunk(b"IEND", b""))


def text_bomb(folder):
    text = b"Comment\0\0" + zlib.compress(bytes(60 << 20), 9)
    path = os.path.join(folder, "text-bomb.png")
    with open(path, "wb") as out:
        out.write(png(64, 64, before_pixels=chunk(b"zTXt", text) * 20))
    return [path]


def profiles(folder):
    base = bytearray(open(args.srgb_profile, "rb").read())
    size = (16 << 20) - 4096  # the profile reader takes up to 16 MiB
    padded = base + bytes(size - len(base))
    padded[0:4] = struct.pack(">I", size)
    os.makedirs(os.path.join(folder, "profiles"), exist_ok=True)
    paths = []
    for i in range(64):
        padded[-8:] = struct.pack(">Q", i + 1)
        iccp = b"padded\0\0" + zlib.compress(bytes(padded), 9)
        paths.append(os.path.join(folder, "profiles", f"tagged{i:02}.png"))
        with open(paths[-1], "wb") as out:
            out.write(png(16, 16, before_pixels=chunk(b"iCCP", iccp)))
    return paths


def sparse_jpg(folder):
    path = os.path.join(folder, "zeros.jpg")
    with open(path, "wb") as out:
        out.truncate(1 << 30)
    return [path]


def empty_chunks(folder):
    path = os.path.join(folder, "empty-chunks.png")
    with open(path, "wb") as out:
        out.write(png(64, 64, before_pixels=chunk(b"emPt", b"") * 3_000_000))
    return [path]


def cut_interlaced(folder):
    # A stored deflate block of 256 zero bytes: the start of the first pass, then the file ends.
    data = b"\x78\x01\x01\x00\x01\xff\xfe" + bytes(256)
    path = os.path.join(folder, "cut-interlaced.png")
    with open(path, "wb") as out:
        out.write(png(16384, 16384, colour_type=6, interlace=1, pixels=data))
    return [path]


def mark(folder):
    path = os.path.join(folder, "mark.png")
    with open(path, "wb") as out:
        out.write(png(32, 32))
    return path


def shell_quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def commands(velquo, folder):
    """Each measured case: its name and the command, OUT standing for a fresh output folder."""
    made = {
        "text-bomb": text_bomb,
        "profiles": profiles,
        "sparse-jpg": sparse_jpg,
        "empty-chunks": empty_chunks,
        "cut-interlaced": cut_interlaced,
    }
    wanted = args.only.split(",") if args.only else list(made)
    q = shell_quote
    cases = {}
    for name in wanted:
        paths = made[name](folder)
        files = " ".join(map(q, paths))
        cases[name] = f"{q(velquo)} compress --jobs 2 --percent 50 --no-report --out OUT {files}"
        if name == "empty-chunks":
            cases["empty-chunks, watermark"] = (
                f"{q(velquo)} watermark --jobs 2 --mark {q(mark(folder))} --no-report --out OUT {files}")
    return cases


def measure(command):
    out = tempfile.mkdtemp(prefix="velquo-hostile-out-")
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%e %M", "-o", report.name, "sh", "-c",
                        command.replace("OUT", shell_quote(out))],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        wall, rss = report.read().split()[-2:]
    shutil.rmtree(out)
    return float(wall), int(rss) / 1024


folder = tempfile.mkdtemp(prefix="velquo-hostile-") if not args.scripts else os.path.join(args.scripts, "files")
os.makedirs(folder, exist_ok=True)
velquos = {"now": os.path.abspath(args.velquo)}
if args.before:
    velquos["before"] = os.path.abspath(args.before)
try:
    if args.scripts:
        for label, velquo in velquos.items():
            for name, command in commands(velquo, folder).items():
                script = name.replace(", ", "-") + ("" if label == "now" else "-before") + ".sh"
                with open(os.path.join(args.scripts, script), "w") as out:
                    out.write(f"out=$(mktemp -d)\n{command.replace('OUT', '$out')}\nrm -rf \"$out\"\n")
        raise SystemExit(0)
    cases = commands(velquos["now"], folder)
    results = {}
    for round_no in range(args.runs + 1):  # the first round is not counted
        for label, velquo in velquos.items():
            for name, command in cases.items():
                figures = measure(command.replace(shell_quote(velquos["now"]), shell_quote(velquo)))
                if round_no > 0:
                    results.setdefault((name, label), []).append(figures)
    print(f"medians of {args.runs} runs, whole process\n")
    print("| file | " + " | ".join(f"{label}: wall s | {label}: peak MiB" for label in velquos) + " |")
    print("|---|" + "---|---|" * len(velquos))
    for name in cases:
        cells = []
        for label in velquos:
            runs = results[(name, label)]
            cells += [f"{statistics.median(r[0] for r in runs):.2f}", f"{statistics.median(r[1] for r in runs):.0f}"]
        print(f"| {name} | " + " | ".join(cells) + " |")
finally:
    if not args.scripts:
        shutil.rmtree(folder, ignore_errors=True)
