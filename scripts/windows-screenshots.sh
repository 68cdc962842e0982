#!/usr/bin/env bash
# Opens the Windows build's window under wine on a virtual display, in a Chinese locale with a
# Song-style font standing in for SimSun, and takes a screenshot of each tab; then, with further
# choices remembered in the registry, of the compress tab saying so and of its "更多设置" dialog.
# Then, in a second start, it checks the compress tab's editable boxes in every state a user sees
# them (scripts/box-text-states.sh): their numbers must draw as dark as the folder field's text.
# Usage: scripts/windows-screenshots.sh VELQUO_EXE OUT_DIR   (WINEPREFIX as scripts/windows-build.sh sets it)
# Needs xvfb, xdotool, imagemagick (import, convert) and fonts-arphic-uming. Exits 1 when a box's
# numbers drew too light.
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

# AR PL UMing (a Song-style font) in the prefix's Fonts folder, named by the replacements wine
# applies before Qt asks for a font: SimSun and 宋体 become it. A FontSubstitutes entry would not
# reach Qt, which lists the fonts itself.
fonts=$WINEPREFIX/drive_c/windows/Fonts
cp -n /usr/share/fonts/truetype/arphic/uming.ttc "$fonts/" 2>/dev/null || true
reg=$(mktemp --suffix=.reg)
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"SimSun"="AR PL UMing CN"\r\n"宋体"="AR PL UMing CN"\r\n' |
  iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
wine regedit /S "$(winepath -w "$reg")"
rm -f "$reg"

# The window's choices as the user's registry keeps them (QSettings), none to begin with.
settings='HKEY_CURRENT_USER\Software\Velquo\velquo\compress'
remember() {
  local reg
  reg=$(mktemp --suffix=.reg)
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[-%s]\r\n\r\n[%s]\r\n%s' "$settings" "$settings" "$1" |
    iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
  wine regedit /S "$(winepath -w "$reg")"
  rm -f "$reg"
}
remember ''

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

# open_window: starts velquo.exe and sets window (and app, its process) once its window shows.
open_window() {
  wine "$exe" &
  app=$!
  # wine's start of a 45 MB program takes over a minute on a busy machine.
  window=$(visible_window 'Velquo' 3000)
  [ -n "$window" ] || { echo "windows-screenshots: the window did not open" >&2; exit 1; }
  sleep 2  # the first paint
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
[ -n "$dialog" ] || { echo "windows-screenshots: the dialog did not open" >&2; exit 1; }
sleep 1
import -window "$dialog" "$out/windows-more-settings.png"
echo "windows-screenshots: $out/windows-{compress,watermark,about}-tab.png, windows-compress-more.png, windows-more-settings.png"

# The editable boxes, from a fresh start with no further choice on: the window at the top left, a
# second one beside it for the inactive state.
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
remember ''
for _ in $(seq 300); do
  xdotool search --onlyvisible --name 'Velquo' >/dev/null 2>&1 || break
  sleep 0.1
done
open_window
xdotool windowmove "$window" 0 0
status=0
"$here/box-text-states.sh" "$window" "$out" wine "$exe" || status=$?
echo "windows-screenshots: $out/boxes-*.png, figures in $out/boxes.txt"
exit $status
