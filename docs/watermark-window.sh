#!/usr/bin/env bash
# Takes a screenshot of the watermark tab's dialog for a text, sizes and tiles, with its preview on
# the first listed picture, on a virtual X display with a window manager:
#   docs/watermark-dialog.png   the dialog: a text mark, its font, colour and size, the preview
#   docs/watermark-dialog-tile.png  the same with "平铺满图" (tiles) ticked
#   docs/watermark-tab.png      the tab after the dialog: its button and the mark it makes
#   docs/watermark-window.sh [path-to-velquo]
# The choices come from a settings file made for the shot (QSettings, group "watermark"), so the
# user's own are not touched. Needs xvfb, openbox, xdotool, ImageMagick's import, and the shared
# fixtures' phone photo.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/velquo}")
photo=$(realpath ../shared/fixtures/exif/mde_Samsung_GT-I9505_Galaxy_S4.jpg)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/Velquo" "$work/photos"
cp "$photo" "$work/photos/phone.jpg"  # a name xdotool can type into the open dialog
cat >"$work/config/Velquo/velquo.conf" <<'CONF'
[watermark]
kind=text
text=版权所有 某某摄影\nVelquo 2026
font=
colour=#FFFFFF
outline=true
textPercent=6
margin=2
tile=false
CONF
export XDG_CONFIG_HOME=$work/config
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  openbox >/dev/null 2>&1 & wm=$!
  sleep 0.5
  "$0" >/dev/null 2>&1 & app=$!
  win=$(xdotool search --sync --onlyvisible --name Velquo | head -1)
  sleep 3.5                                             # past the start-up picture
  xdotool mousemove --window "$win" 80 12 click 1       # the watermark tab
  sleep 0.5
  xdotool mousemove --window "$win" 347 305 click 1     # "1. 浏览"
  sleep 1.5
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 1.5
  xdotool mousemove --window "$win" 113 315 click 1     # "文字/平铺…"
  dialog=$(xdotool search --sync --onlyvisible --name "水印：文字" | head -1)
  sleep 1.5
  import -window "$dialog" docs/watermark-dialog.png
  xdotool mousemove --window "$dialog" 28 391 click 1   # "平铺满图"
  sleep 1.5
  import -window "$dialog" docs/watermark-dialog-tile.png
  xdotool key Return                                    # keeps the choices
  sleep 0.5
  import -window "$win" docs/watermark-tab.png
  kill "$app" "$wm"
' "$binary" "$work/photos/phone.jpg"
echo "wrote docs/watermark-dialog.png docs/watermark-dialog-tile.png docs/watermark-tab.png"
