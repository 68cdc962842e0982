#!/usr/bin/python3
"""The further options of velquo compress on the corpus: what they save and what they cost.

    bench/options.py [--velquo build-bench/velquo] [--runs N] [--only bytes,never,sizes,fill,cost]

bytes: the bytes --progressive, --optimize and both save at quality 90 (50 % and 1024 px), with
       djpeg reading the same pixels from each pair.
never: --never-larger on bench/corpus-web (bench/make-web-corpus.sh) at 100 %: how many sources
       were kept and the bytes saved against the plain run.
sizes: the pixel sizes of --fit, --width, --height (with and without --no-enlarge) and of --fill
       --no-enlarge against vipsthumbnail (--size, --smartcrop centre).
fill:  --fill against ImageMagick's -resize WxH^ -gravity center -extent WxH: the same size, and the
       mean difference of their pixels beside what quality 95 alone takes.
cost:  every option beside the plain run, measured in one run: the commands in turn, round by
       round (the order turned each round), after a warm-up round; medians of wall and CPU seconds
       and the median of each round's ratio to the plain command of the same round.
"""
import argparse
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageStat

HERE = os.path.dirname(os.path.abspath(__file__))
parser = argparse.ArgumentParser()
parser.add_argument("--velquo", default=os.path.join(HERE, "..", "build-bench", "velquo"))
parser.add_argument("--runs", type=int, default=5)
parser.add_argument("--only", default="bytes,never,sizes,fill,cost")
parser.add_argument("--corpus", default=os.path.join(HERE, "corpus"))
parser.add_argument("--web", default=os.path.join(HERE, "corpus-web"))
args = parser.parse_args()
velquo = os.path.abspath(args.velquo)
corpus = os.path.abspath(args.corpus)
work = tempfile.mkdtemp(prefix="velquo-options-")


def compress(out, options, source=corpus, results=None):
    command = [velquo, "compress", "--no-report", "--out", out] + options
    if results:
        command += ["--results", results]
    subprocess.run(command + [source], check=True, stderr=subprocess.DEVNULL)


def pictures(folder):
    return {f: os.path.join(folder, f) for f in sorted(os.listdir(folder)) if not f.endswith(".html")}


def djpeg(path):
    return subprocess.run(["djpeg", "-ppm", path], check=True, capture_output=True).stdout


def total(folder):
    return sum(os.path.getsize(p) for p in pictures(folder).values())


def bytes_saved():
    print("## bytes saved at quality 90 (same pixels per djpeg)\n")
    print("| task | coding | bytes | saved | per picture: median (min–max) | same pixels |")
    print("|---|---|---|---|---|---|")
    for task, size in (("50 %", ["--percent", "50"]), ("1024 px", ["--pixels", "1024"])):
        plain = os.path.join(work, "plain")
        subprocess.run(["rm", "-rf", plain])
        compress(plain, size)
        base = pictures(plain)
        print(f"| {task} | baseline | {total(plain):,} | | | |")
        for coding in (["--optimize"], ["--progressive"], ["--progressive", "--optimize"]):
            out = os.path.join(work, "coded")
            subprocess.run(["rm", "-rf", out])
            compress(out, size + coding)
            coded = pictures(out)
            savings = [1 - os.path.getsize(coded[n]) / os.path.getsize(base[n]) for n in base]
            same = sum(djpeg(coded[n]) == djpeg(base[n]) for n in base)
            print(f"| {task} | {' '.join(coding)} | {total(out):,} | {1 - total(out) / total(plain):.1%} | "
                  f"{statistics.median(savings):.1%} ({min(savings):.1%}–{max(savings):.1%}) | "
                  f"{same} of {len(base)} |")
    print()


def never_larger():
    web = os.path.abspath(args.web)
    print("## --never-larger on web JPEGs at 100 %, quality 90\n")
    plain, never = os.path.join(work, "web-plain"), os.path.join(work, "web-never")
    results = os.path.join(work, "never.jsonl")
    for folder in (plain, never):
        subprocess.run(["rm", "-rf", folder])
    compress(plain, ["--percent", "100"], web)
    compress(never, ["--percent", "100", "--never-larger"], web, results)
    lines = [json.loads(line) for line in open(results, encoding="utf-8")]
    kept = [line for line in lines if line.get("note") == "kept the original: smaller"]
    sources = total(web)
    larger = sum(os.path.getsize(p) > os.path.getsize(os.path.join(web, n.replace("_Velquo压缩", "")))
                 for n, p in pictures(plain).items())
    print(f"- {len(lines)} web JPEGs, {sources:,} bytes; the plain run wrote {total(plain):,} bytes, "
          f"{larger} outputs larger than their sources")
    print(f"- with --never-larger: {len(kept)} kept as they were, {total(never):,} bytes: "
          f"{total(plain) - total(never):,} bytes ({1 - total(never) / total(plain):.1%}) fewer than the "
          f"plain run, {sources - total(never):,} fewer than the sources\n")


def size_of(path):
    with Image.open(path) as image:
        return image.size


def shown_size(path):
    with Image.open(path) as image:
        orientation = image.getexif().get(0x0112, 1)
        return image.size[::-1] if orientation in (5, 6, 7, 8) else image.size


def sizes():
    print("## sizes against vipsthumbnail\n")
    print("| velquo | vipsthumbnail | pictures of the same size as shown |")
    print("|---|---|---|")
    cases = [
        (["--fit", "1920x1080"], ["--size", "1920x1080"]),
        (["--fit", "800x800"], ["--size", "800x800"]),
        (["--fit", "3000x3000", "--no-enlarge"], ["--size", "3000x3000>"]),
        (["--width", "1024"], ["--size", "1024x"]),
        (["--height", "600"], ["--size", "x600"]),
        (["--width", "3000", "--no-enlarge"], ["--size", "3000x>"]),
        (["--fill", "1200x628", "--no-enlarge"], ["--smartcrop", "centre", "--size", "1200x628>"]),
    ]
    for options, peer in cases:
        out = os.path.join(work, "sizes")
        subprocess.run(["rm", "-rf", out])
        compress(out, options)
        ours = pictures(out)
        same = 0
        for name, source in pictures(corpus).items():
            theirs = os.path.join(work, "peer.png")
            subprocess.run(["vipsthumbnail", source] + peer + ["-o", theirs], check=True, stderr=subprocess.DEVNULL)
            same += shown_size(ours[os.path.splitext(name)[0] + "_Velquo压缩.jpg"]) == size_of(theirs)
        print(f"| `{' '.join(options)}` | `{' '.join(peer)}` | {same} of {len(ours)} |")
    print()


def mean_difference(a_path, b_path):
    with Image.open(a_path) as a, Image.open(b_path) as b:
        return sum(ImageStat.Stat(ImageChops.difference(a.convert("RGB"), b.convert("RGB"))).mean) / 3


def fill():
    print("## --fill against ImageMagick's -resize WxH^ -gravity center -extent WxH\n")
    print("velquo at quality 95; ImageMagick written losslessly (PNG), with its own filter and with "
          "-filter Box (area averaging, as velquo's); the last column is what quality 95 alone takes "
          "from ImageMagick's picture.\n")
    print("| box | same size | mean difference, its filter (max) | with -filter Box (max) | "
          "quality 95's own loss (max) |")
    print("|---|---|---|---|---|")
    for box in ("800x800", "1200x628"):
        out = os.path.join(work, "fill")
        subprocess.run(["rm", "-rf", out])
        compress(out, ["--fill", box, "--quality", "95"])
        ours = pictures(out)
        same, plain, boxed, loss = 0, [], [], []
        for name, source in pictures(corpus).items():
            output = ours[os.path.splitext(name)[0] + "_Velquo压缩.jpg"]
            theirs, boxes, coded = (os.path.join(work, f) for f in ("im.png", "box.png", "im.jpg"))
            crop = ["-resize", box + "^", "-gravity", "center", "-extent", box]
            subprocess.run(["convert", source] + crop + [theirs], check=True)
            subprocess.run(["convert", source, "-filter", "Box"] + crop + [boxes], check=True)
            subprocess.run(["convert", theirs, "-quality", "95", "-sampling-factor", "2x2,1x1,1x1", coded], check=True)
            same += size_of(output) == size_of(theirs)
            plain.append(mean_difference(output, theirs))
            boxed.append(mean_difference(output, boxes))
            loss.append(mean_difference(coded, theirs))
        print(f"| {box} | {same} of {len(ours)} | {statistics.mean(plain):.2f} ({max(plain):.2f}) | "
              f"{statistics.mean(boxed):.2f} ({max(boxed):.2f}) | {statistics.mean(loss):.2f} ({max(loss):.2f}) |")
    print()


def cost():
    print(f"## cost beside the plain run (1024 px unless a box is given), quality 90, {args.runs} rounds "
          "after a warm-up\n")
    variants = [
        ("plain", []),
        ("--fit 1024x1024", ["--fit", "1024x1024"]),
        ("--width 1024", ["--width", "1024"]),
        ("--fill 1024x768", ["--fill", "1024x768"]),
        ("--no-enlarge", ["--no-enlarge"]),
        ("--never-larger", ["--never-larger"]),
        ("--progressive", ["--progressive"]),
        ("--optimize", ["--optimize"]),
        ("--progressive --optimize", ["--progressive", "--optimize"]),
        ("--strip gps", ["--strip", "gps"]),
        ("--strip all", ["--strip", "all"]),
        ("--keep-dates", ["--keep-dates"]),
        ("--to webp", ["--to", "webp"]),
        ("--max-size 100K", ["--max-size", "100K"]),
        ("--max-size 100K --progressive --optimize", ["--max-size", "100K", "--progressive", "--optimize"]),
    ]
    walls = {name: [] for name, _ in variants}
    cpus = {name: [] for name, _ in variants}
    ratios = {name: [] for name, _ in variants}
    for round_number in range(args.runs + 1):
        turn = round_number % len(variants)
        order = variants[turn:] + variants[:turn]
        this_round = {}
        for name, options in order:
            out = os.path.join(work, "cost")
            subprocess.run(["rm", "-rf", out])
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.perf_counter()
            sized = options if set(options) & {"--fit", "--fill", "--width"} else ["--pixels", "1024"] + options
            compress(out, sized)
            wall = time.perf_counter() - start
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
            this_round[name] = (wall, cpu)
        if round_number == 0:
            continue  # the warm-up
        for name, (wall, cpu) in this_round.items():
            walls[name].append(wall)
            cpus[name].append(cpu)
            ratios[name].append((wall / this_round["plain"][0], cpu / this_round["plain"][1]))
    print("| options | wall, median | CPU, median | wall ratio (min–max) | CPU ratio |")
    print("|---|---|---|---|---|")
    for name, _ in variants:
        wall_ratios = [r[0] for r in ratios[name]]
        cpu_ratios = [r[1] for r in ratios[name]]
        print(f"| `{name}` | {statistics.median(walls[name]):.2f} s | {statistics.median(cpus[name]):.2f} s | "
              f"{statistics.median(wall_ratios):.2f} ({min(wall_ratios):.2f}–{max(wall_ratios):.2f}) | "
              f"{statistics.median(cpu_ratios):.2f} |")
    print()


for part in args.only.split(","):
    {"bytes": bytes_saved, "never": never_larger, "sizes": sizes, "fill": fill, "cost": cost}[part]()
subprocess.run(["rm", "-rf", work])
