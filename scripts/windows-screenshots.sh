#!/usr/bin/env bash
# Opens the Windows build's window under wine on a virtual display, in a Chinese locale with a
# Song-style font standing in for SimSun, and takes a screenshot of each tab; then, with further
# choices remembered in the registry, of the compress tab saying so and of its "更多设置" dialog;
# then of the watermark tab's dialog for a text mark, its preview on a listed photo, plain and tiled.
# Then, in a start of its own, it checks the compress tab's editable boxes in every state a user sees
# them (scripts/box-text-states.sh): their numbers must draw as dark as the folder field's text.
# Usage: scripts/windows-screenshots.sh VELQUO_EXE OUT_DIR   (WINEPREFIX as scripts/windows-build.sh sets it)
# Needs xvfb, xdotool, imagemagick (import, convert), fonts-arphic-uming and fonts-wqy-zenhei.
# Exits 1 when a box's numbers drew too light.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
exe=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
: "${WINEPREFIX:?set WINEPREFIX}"
export WINEDEBUG=-all

# The display first: wine's desktop process, started by the first wine command, stays on the
# display it was started with.
# display is the first free one from :97 on, so that two runs on one machine do not meet.
n=97
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
display=:$n
# Room for two windows side by side, for the boxes' inactive state.
Xvfb $display -screen 0 1600x900x24 -nolisten tcp &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# A zh_CN.UTF-8 locale of our own (LOCPATH), whatever the machine has generated: wine takes its
# locale, and so its Chinese dialogs and code page, from it.
locales=$WINEPREFIX/../locales
[ -d "$locales/zh_CN.UTF-8" ] || { mkdir -p "$locales" && localedef -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8"; }
export LOCPATH=$locales LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8

# registry ENTRIES: writes ENTRIES (a .reg file's text after its first line) into the registry.
registry() {
  local reg
  reg=$(mktemp --suffix=.reg)
  printf 'Windows Registry Editor Version 5.00\r\n\r\n%s' "$1" |
    iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
  wine regedit /S "$(winepath -w "$reg")"
  rm -f "$reg"
}

# AR PL UMing (a Song-style font) in the prefix's Fonts folder, named by the replacements wine
# applies before Qt asks for a font: SimSun and 宋体 become it. A FontSubstitutes entry would not
# reach Qt, which lists the fonts itself.
fonts=$WINEPREFIX/drive_c/windows/Fonts
cp -n /usr/share/fonts/truetype/arphic/uming.ttc "$fonts/" 2>/dev/null || true
registry $'[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"SimSun"="AR PL UMing CN"\r\n"宋体"="AR PL UMing CN"\r\n'

# The window's choices as the user's registry keeps them (QSettings), none to begin with.
settings='HKEY_CURRENT_USER\Software\Velquo\velquo\compress'
remember() { registry "[-$settings]"$'\r\n\r\n'"[$settings]"$'\r\n'"$1"; }
remember ''
registry '[-HKEY_CURRENT_USER\Software\Velquo\velquo\watermark]'

# visible_window NAME TENTHS: the id of the first visible window whose title holds NAME, waiting up
# to TENTHS tenths of a second for it; empty when none showed.
visible_window() {
  local found=
  for _ in $(seq "$2"); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$found" ] && break
    sleep 0.1
  done
  printf '%s' "$found"
}

# other_window TENTHS: the id of a visible window other than the main one (a dialog whose title
# is wine's, in its language), waiting up to TENTHS tenths of a second for it.
other_window() {
  local found=
  for _ in $(seq "$1"); do
    found=$(xdotool search --onlyvisible --name '' 2>/dev/null | grep -vx "$window" | head -n 1) &&
      [ -n "$found" ] && break
    sleep 0.1
  done
  printf '%s' "$found"
}

# fail WHAT: says what did not show, keeping a picture of the whole screen beside the shots.
fail() {
  import -window root "$out/failed.png" 2>/dev/null || true
  echo "windows-screenshots: $1 (the screen: $out/failed.png)" >&2
  exit 1
}

# open_window: starts velquo.exe and sets window (and app, its process) once its window shows.
open_window() {
  wine "$exe" &
  app=$!
  # wine's start of a 45 MB program takes over a minute on a busy machine.
  window=$(visible_window 'Velquo' 3000)
  [ -n "$window" ] || fail "the window did not open"
  sleep 2  # the first paint
}

# close_window: ends the running velquo.exe and waits until its window has gone.
close_window() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name 'Velquo' >/dev/null 2>&1 || break
    sleep 0.1
  done
}

open_window
import -window "$window" "$out/windows-compress-tab.png"
# The other tabs: their titles sit in a row at the window's top left, about 58 px apart.
xdotool mousemove --window "$window" 90 12 click 1
sleep 1
import -window "$window" "$out/windows-watermark-tab.png"
xdotool mousemove --window "$window" 147 12 click 1
sleep 1
import -window "$window" "$out/windows-about-tab.png"

# Further choices on: a box to fill, WebP, the position stripped, dates kept.
wineserver -k 2>/dev/null || true
wait "$app" 2>/dev/null || true
remember $'"sizeMode"=dword:00000006\r\n"boxWidth"=dword:00000320\r\n"boxHeight"=dword:00000320\r\n"format"=dword:00000001\r\n"strip"=dword:00000001\r\n"keepDates"="true"\r\n'
open_window
import -window "$window" "$out/windows-compress-more.png"
xdotool mousemove --window "$window" 274 305 click 1  # "更多设置…"
dialog=$(visible_window '更多设置' 300)
[ -n "$dialog" ] || fail "the dialog did not open"
sleep 1
import -window "$dialog" "$out/windows-more-settings.png"
echo "windows-screenshots: $out/windows-{compress,watermark,about}-tab.png, windows-compress-more.png, windows-more-settings.png"

# The watermark tab's dialog for a text, sizes and tiles, its preview on a listed phone photo. The
# text's font is the stand-in Song font under its own name, listed in the machine's fonts as an
# installed font is. The photo is the shared fixtures' phone photo, or a drawn one without them.
close_window
remember ''
registry $'[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n"AR PL UMing CN (TrueType)"="uming.ttc"\r\n'
registry $'[HKEY_CURRENT_USER\\Software\\Velquo\\velquo\\watermark]\r\n"kind"="text"\r\n"text"="版权所有 某某摄影"\r\n"font"="AR PL UMing CN"\r\n"colour"="#FFFFFF"\r\n"outline"="true"\r\n"textPercent"=dword:00000006\r\n"margin"=dword:00000002\r\n"tile"="false"\r\n'
photos=$WINEPREFIX/drive_c/photos
mkdir -p "$photos"
fixture=$here/../../shared/fixtures/exif/mde_Samsung_GT-I9505_Galaxy_S4.jpg
if [ -f "$fixture" ]; then
  cp "$fixture" "$photos/phone.jpg"
else
  convert -size 1200x900 gradient:'#5a8fd0-#e8e0c8' -quality 92 "$photos/phone.jpg"
fi
open_window
xdotool mousemove --window "$window" 90 12 click 1    # the watermark tab
sleep 1
xdotool mousemove --window "$window" 347 305 click 1  # "1. 浏览"
picker=$(other_window 600)
[ -n "$picker" ] || fail "the open dialog did not open"
sleep 1
xdotool type --delay 20 'C:\photos\phone.jpg'
xdotool key Return
for _ in $(seq 300); do
  xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$picker" || break
  sleep 0.1
done
sleep 1
xdotool mousemove --window "$window" 113 315 click 1  # "文字/平铺…"
dialog=$(visible_window '水印：文字' 300)
[ -n "$dialog" ] || fail "the watermark dialog did not open"
sleep 3  # the preview is drawn off the window's thread
import -window "$dialog" "$out/windows-watermark-dialog.png"
xdotool mousemove --window "$dialog" 28 391 click 1   # "平铺满图"
sleep 3
import -window "$dialog" "$out/windows-watermark-dialog-tile.png"
echo "windows-screenshots: $out/windows-watermark-dialog.png, windows-watermark-dialog-tile.png"

# The editable boxes, from a fresh start with no further choice on: the window at the top left, a
# second one beside it for the inactive state. No font stands in for SimSun here: the window's font
# then falls back to WenQuanYi Zen Hei, whose strokes reach full ink at 12 pixels, as natively, so
# that the darkest pixels of different glyphs (the boxes' digits, the field's "C:\Velquo") compare.
# (AR PL UMing's Latin letters are hairlines at that size, whose darkest pixel depends on the glyph:
# 76 for the field's text and 160 for a box's "50", in one font and colour.) A box that takes the
# application's font instead (the system's message font, "MS Shell Dlg") draws lighter.
close_window
registry '[-HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
cp -n /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc "$fonts/" 2>/dev/null || true
open_window
xdotool windowmove "$window" 0 0
status=0
"$here/box-text-states.sh" "$window" "$out" wine "$exe" || status=$?
echo "windows-screenshots: $out/boxes-*.png, figures in $out/boxes.txt"
exit $status
