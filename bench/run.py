#!/usr/bin/python3
"""Times velquo compress against peer tools on bench/corpus, both tasks, alternating tools round
by round; prints medians of wall and CPU seconds, peak memory (largest single process), pictures
and megapixels per second, and each tool's time as a multiple of velquo's.

    bench/run.py [--runs N] [--velquo build-bench/velquo] [--exact build-bench/bench/velquo-exact]
                 [--before OLDER-VELQUO] [--only TOOL,...] [--tasks 50,1024,watermark]
                 [--corpus DIR] [--srgb] [--max-size SIZE]
                 [--scripts TASK OUT DIR]

TASK is 50, 1024 or watermark (the corpus marked with a PNG in the right bottom corner, velquo
against ImageMagick's composite two at a time); sized-mark and text-mark time velquo's tiled
watermark ("velquo-tile": --tile at 30 degrees) against the same mark placed once at the same size
("velquo"): the PNG at --mark-size 20%, or a line of Chinese at --mark-size 4%. --scripts writes each tool's command for one task
and output folder as DIR/TOOL.sh, for timing them side by side with another harness.

--corpus times another folder of pictures (bench/make-colour-corpora.sh makes a wide-gamut tagged
and a CMYK copy of the corpus); --srgb adds velquo with --srgb; --max-size adds velquo with that
size budget ("velquo-max-size"), to be paired with the plain velquo.

Build the tools first: VELQUO_BUILD_DIR=build-bench scripts/build.sh -DVELQUO_BENCH=ON
-DVELQUO_TESTS=OFF -DCMAKE_BUILD_TYPE=Release; and the corpus: bench/make-corpus.sh.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
parser = argparse.ArgumentParser()
parser.add_argument("--runs", type=int, default=3)
parser.add_argument("--velquo", default=os.path.join(HERE, "..", "build-bench", "velquo"))
parser.add_argument("--exact", default=os.path.join(HERE, "..", "build-bench", "bench", "velquo-exact"))
parser.add_argument("--before", help="an older velquo to measure the levers against")
parser.add_argument("--only", help="comma-separated tool names")
parser.add_argument("--scripts", nargs=3, metavar=("TASK", "OUT", "DIR"), help="write the commands and exit")
parser.add_argument("--tasks", default="50,1024", help="comma-separated tasks to time")
parser.add_argument("--corpus", default=os.path.join(HERE, "corpus"))
parser.add_argument("--srgb", action="store_true", help="also time velquo --srgb")
parser.add_argument("--max-size", help="also time velquo --max-size SIZE")
args = parser.parse_args()

corpus = os.path.abspath(args.corpus)
files = sorted(os.path.join(corpus, f) for f in os.listdir(corpus))
sizes = {f: Image.open(f).size for f in files}
megapixels = sum(w * h for w, h in sizes.values()) / 1e6
halves = [files[0::2], files[1::2]]  # two processes for the single-threaded tools
mark = os.path.join(HERE, "out", "mark.png")


def make_mark():
    """A 320x120 translucent PNG: a white panel with a darker band, alpha 0.6."""
    if os.path.exists(mark):
        return
    os.makedirs(os.path.dirname(mark), exist_ok=True)
    image = Image.new("RGBA", (320, 120), (255, 255, 255, 150))
    for x in range(320):
        for y in range(40, 80):
            image.putpixel((x, y), (30, 60 + x % 120, 160, 200))
    image.save(mark)


def target(path, task):
    w, h = sizes[path]
    if task == "50":
        return round(w / 2), round(h / 2)
    scale = 1024 / max(w, h)
    return round(w * scale), round(h * scale)


def xargs2(lines):
    """A shell command running each line, two at a time."""
    script = "\n".join(lines)
    return f"printf '%s\\n' {shell_quote(script)} | xargs -P2 -I@ sh -c @"


def shell_quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def watermark_commands(out):
    q = lambda s: shell_quote(s)
    return {
        "velquo": " ".join([q(args.velquo), "watermark", "--mark", q(mark), "--out", q(out), q(corpus)]),
        "composite": xargs2(
            [f"composite -gravity southeast {q(mark)} {q(f)} -quality 100 {q(out)}/{q(os.path.basename(f))}"
             for f in files]),
    }


def tile_commands(task, out):
    q = lambda s: shell_quote(s)
    mark_args = (["--mark", q(mark), "--mark-size", "20%"] if task == "sized-mark"
                 else ["--text", q("仅供办理某某业务使用"), "--mark-size", "4%"])
    once = " ".join([q(args.velquo), "watermark", *mark_args, "--no-report", "--out", q(out), q(corpus)])
    return {"velquo": once, "velquo-tile": once.replace(" --no-report", " --tile --no-report")}


def commands(task, out):
    if task == "watermark":
        return watermark_commands(out)
    if task in ("sized-mark", "text-mark"):
        return tile_commands(task, out)
    size_args = ["--percent", "50"] if task == "50" else ["--pixels", "1024"]
    im_size = "50%" if task == "50" else "1024x1024"
    q = lambda s: shell_quote(s)
    tools = {
        "velquo": " ".join([q(args.velquo), "compress", *size_args, "--quality", "90", "--out", q(out), q(corpus)]),
        "velquo-exact": " ".join([q(args.exact), "compress", *size_args, "--quality", "90", "--out", q(out), q(corpus)]),
        "vipsthumbnail": xargs2(
            [f"vipsthumbnail {q(f)} --size {'%dx%d' % target(f, task)} -o {q(out)}/%s.jpg[Q=90,subsample_mode=on,strip]"
             for f in files]),
        "mogrify": f"mogrify -path {q(out)} -resize {im_size} -quality 90 " + " ".join(map(q, files)),
        # gm puts each output under the output folder by the path it was given, so give bare names.
        "gm": f"cd {q(corpus)} && gm mogrify -output-directory {q(out)} -resize {im_size} -quality 90 "
        + " ".join(q(os.path.basename(f)) for f in files),
        "pillow": " & ".join(
            f"/usr/bin/python3 {q(HERE + '/pillow_resize.py')} {' '.join(size_args)} --out {q(out)} " + " ".join(map(q, half))
            for half in halves) + " & wait",
        "pillow-draft": " & ".join(
            f"/usr/bin/python3 {q(HERE + '/pillow_resize.py')} --draft {' '.join(size_args)} --out {q(out)} " + " ".join(map(q, half))
            for half in halves) + " & wait",
        # The floor: every photo decoded at full size, the two cores kept busy to the end.
        "full-decode": xargs2([f"djpeg -outfile /dev/null {q(f)}" for f in files]),
        "djpeg|cjpeg": xargs2(
            [f"djpeg -scale {scale_for(f, task)}/8 {q(f)} | cjpeg -quality 90 -dct float > {q(out)}/{os.path.basename(f)}"
             for f in files]),
    }
    if args.srgb:
        tools["velquo-srgb"] = " ".join([q(args.velquo), "compress", "--srgb", *size_args, "--quality", "90", "--out",
                                         q(out), q(corpus)])
    if args.max_size:
        tools["velquo-max-size"] = " ".join([q(args.velquo), "compress", *size_args, "--quality", "90", "--max-size",
                                             q(args.max_size), "--out", q(out), q(corpus)])
    if args.before:
        tools["velquo-before"] = " ".join([q(args.before), "compress", *size_args, "--quality", "90", "--out", q(out),
                                           q(corpus)])
    if args.only:
        tools = {k: v for k, v in tools.items() if k in args.only.split(",")}
    if not os.path.exists(args.exact):
        tools.pop("velquo-exact", None)
    return tools


def scale_for(path, task):
    """The smallest eighths at which djpeg's output still covers the target."""
    w, h = sizes[path]
    tw, th = target(path, task)
    for m in range(1, 9):
        if (w * m + 7) // 8 >= tw and (h * m + 7) // 8 >= th:
            return m
    return 8


def measure(command):
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%e %U %S %M", "-o", report.name, "sh", "-c", command],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        wall, user, system, rss = report.read().split()[-4:]
    return float(wall), float(user) + float(system), int(rss) / 1024


make_mark()
if args.scripts:
    task, out, folder = args.scripts
    os.makedirs(folder, exist_ok=True)
    for name, command in commands(task, out).items():
        with open(os.path.join(folder, name.replace("|", "-") + ".sh"), "w") as script:
            script.write(f"mkdir -p {shell_quote(out)}\n{command}\n")
    sys.exit(0)

tasks = args.tasks.split(",")
results = {}
for task in tasks:
    for round_no in range(args.runs + 1):  # the first round warms the caches and is not counted
        for name, command in commands(task, "OUT").items():
            out = tempfile.mkdtemp(prefix="velquo-bench-")
            wall, cpu, rss = measure(command.replace("'OUT'", shell_quote(out)))
            produced = len([f for f in os.listdir(out) if f.lower().endswith(".jpg")])
            shutil.rmtree(out)
            if round_no > 0:
                results.setdefault((task, name), []).append((wall, cpu, rss, produced))

print(f"corpus: {len(files)} pictures, {megapixels:.0f} megapixels; medians of {args.runs} runs\n")
for task in tasks:
    title = {"50": "50 %, quality 90", "1024": "longer side 1024 px, quality 90"}.get(task, task)
    base = statistics.median(r[0] for r in results[(task, "velquo")])
    print(f"## {title}\n")
    print("| tool | wall s | CPU s | peak MiB | pictures/s | MP/s | × velquo | outputs |")
    print("|---|---|---|---|---|---|---|---|")
    for (t, name), runs in results.items():
        if t != task:
            continue
        wall = statistics.median(r[0] for r in runs)
        cpu = statistics.median(r[1] for r in runs)
        rss = statistics.median(r[2] for r in runs)
        print(f"| {name} | {wall:.2f} | {cpu:.2f} | {rss:.0f} | {len(files) / wall:.1f} | {megapixels / wall:.0f} | "
              f"{wall / base:.2f} | {runs[0][3]} |")
    print()
