#!/usr/bin/env bash
# Takes screenshots of the window on a virtual X display with a window manager:
#   docs/window.png       the compress tab
#   docs/watermark.png    the watermark tab (every control showing its whole text)
#   docs/open-dialog.png  the open dialog behind "1. 浏览", in Chinese
#   docs/screenshot.sh [path-to-velquo]
# Needs xvfb, openbox, xdotool and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/velquo}")
for tool in xvfb-run openbox xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian packages xvfb openbox xdotool imagemagick)" >&2; exit 1; }
done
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
  kill "$app" "$wm"
' "$binary"
echo "wrote docs/window.png docs/watermark.png docs/open-dialog.png"
