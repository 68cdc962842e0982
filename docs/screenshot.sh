#!/usr/bin/env bash
# Takes screenshots of the window on a virtual X display with a window manager:
#   docs/window.png       the compress tab
#   docs/watermark.png    the watermark tab (every control showing its whole text)
#   docs/open-dialog.png  the open dialog behind "1. 浏览", in Chinese
#   docs/newer-formats.png  the compress list holding a phone's HEIC, an AVIF, a WebP and a TIFF
#   docs/window-more.png  the compress tab with further choices on (it says which)
#   docs/more-settings.png  the "更多设置" dialog showing them
#   docs/screenshot.sh [path-to-velquo]
# Needs xvfb, openbox, xdotool and ImageMagick's import and convert; heif-enc and cwebp for the
# newer formats' files.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/velquo}")
for tool in xvfb-run openbox xdotool import convert heif-enc cwebp; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian packages xvfb openbox xdotool imagemagick)" >&2; exit 1; }
done
# The newer formats' files, made from one generated picture.
phone=$(mktemp -d)/手机照片
mkdir -p "$phone"
trap 'rm -rf "$(dirname "$phone")"' EXIT
# The window's remembered choices in a folder of this script's own: none for the first pictures,
# then a set of further choices for the last two.
export XDG_CONFIG_HOME=$(dirname "$phone")/config
convert -size 640x480 plasma:fractal -seed 7 "$phone/source.jpg" 2>/dev/null || convert -size 640x480 gradient:sienna-skyblue "$phone/source.jpg"
heif-enc -q 60 "$phone/source.jpg" -o "$phone/IMG_0001.HEIC" >/dev/null
heif-enc -q 60 -A "$phone/source.jpg" -o "$phone/IMG_0002.avif" >/dev/null
cwebp -quiet -q 80 "$phone/source.jpg" -o "$phone/网页图片.webp"
convert "$phone/source.jpg" "$phone/扫描件.tif"
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  set -e
  openbox >/dev/null 2>&1 & wm=$!
  sleep 0.5
  "$0" >/dev/null 2>&1 & app=$!
  sleep 2
  win=$(xdotool search --sync --onlyvisible --name Velquo | head -1)
  import -window "$win" docs/window.png
  xdotool mousemove --window "$win" 80 12 click 1     # the watermark tab
  sleep 0.5
  import -window "$win" docs/watermark.png
  xdotool mousemove --window "$win" 40 12 click 1     # back to the compress tab
  sleep 0.3
  xdotool mousemove --window "$win" 347 305 click 1   # "1. 浏览"
  sleep 1.5
  import -window root docs/open-dialog.png
  xdotool key Escape
  kill "$app"
  wait "$app" 2>/dev/null || true
  "$0" "$1/IMG_0001.HEIC" "$1/IMG_0002.avif" "$1/网页图片.webp" "$1/扫描件.tif" >/dev/null 2>&1 & app=$!
  sleep 4  # past the start-up picture
  win=$(xdotool search --sync --onlyvisible --name Velquo | head -1)
  import -window "$win" docs/newer-formats.png
  kill "$app"
  wait "$app" 2>/dev/null || true
  mkdir -p "$XDG_CONFIG_HOME/Velquo"
  printf "[compress]\nsizeMode=6\nboxWidth=800\nboxHeight=800\nformat=1\nstrip=1\nkeepDates=true\n" \
    >"$XDG_CONFIG_HOME/Velquo/velquo.conf"
  "$0" >/dev/null 2>&1 & app=$!
  sleep 4
  win=$(xdotool search --sync --onlyvisible --name Velquo | head -1)
  import -window "$win" docs/window-more.png
  xdotool mousemove --window "$win" 274 305 click 1   # "更多设置…"
  dialog=$(xdotool search --sync --onlyvisible --name "更多设置" | head -1)
  sleep 0.5
  import -window "$dialog" docs/more-settings.png
  kill "$app" "$wm"
' "$binary" "$phone"
echo "wrote docs/window.png docs/watermark.png docs/open-dialog.png docs/newer-formats.png docs/window-more.png docs/more-settings.png"
