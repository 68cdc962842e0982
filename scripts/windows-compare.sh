#!/usr/bin/env bash
# Runs the same commands through the Linux build and, under wine, through the Windows build, on
# the shared fixtures copied into a folder with a Chinese name, and checks that every output is
# byte-identical and that the GBK reports differ only by the folders they name.
# Usage: scripts/windows-compare.sh LINUX_VELQUO WINDOWS_VELQUO [FIXTURES]
# (WINDOWS_VELQUO is velquo.com; WINEPREFIX as scripts/windows-build.sh sets it.)
set -euo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
fixtures=${3:-$(dirname "$0")/../../shared/fixtures}
if [ ! -d "$fixtures" ]; then
  echo "windows-compare: $fixtures is absent; skipping the comparison" >&2
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pictures="$work/测试图片"
mkdir "$pictures"
# Every picture of the fixtures, the bad and questionable BMPs included: a failure must be the
# same failure on both.
find "$fixtures" -type f \( -iname '*.jpg' -o -iname '*.jpeg' -o -iname '*.bmp' -o -iname '*.png' -o -iname '*.heic' -o -iname '*.heif' -o -iname '*.avif' -o -iname '*.webp' -o -iname '*.tif' -o -iname '*.tiff' \) \
  -exec cp {} "$pictures/" \;
mark=$(find "$fixtures" -type f -iname '*.png' | sort | head -n 1)
# Text marks in a font both read from the same file (wine sees the host's files on its Z: drive),
# so that FreeType and HarfBuzz draw the same pixels on both systems.
font=/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc
latinFont=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
# Phone photos: a JPEG of each EXIF orientation, which both must turn upright alike.
/usr/bin/python3 - "$pictures" <<'PY'
import struct, sys
from PIL import Image
base = Image.new("RGB", (96, 64))
for x in range(96):
    for y in range(64):
        base.putpixel((x, y), (x * 2, y * 3, 255 - x - y))
for orientation in range(1, 9):
    ifd = struct.pack("<HHHIHH", 1, 0x0112, 3, 1, orientation, 0) + struct.pack("<I", 0)
    exif = b"Exif\0\0" + b"II*\0" + struct.pack("<I", 8) + ifd
    base.save(f"{sys.argv[1]}/手机照片-方向{orientation}.jpg", quality=90, exif=exif)
PY
mapfile -t files < <(find "$pictures" -type f | sort)

runs=(
  "compress --percent 50"
  "compress --percent 100 --quality 75"
  "compress --pixels 300"
  "compress --pixels 300 --srgb"
  "compress --fill 200x150 --no-enlarge --progressive --optimize --strip gps"
  "compress --to webp --fit 300x300 --strip all --keep-dates"
  "compress --percent 100 --never-larger --max-size 30K"
  "watermark --mark $mark --position 3 --opacity 50"
  "watermark --text 版权所有©Velquo\\n2026年·摄影 --font $font --mark-size 6% --margin 2% --opacity 80"
  "watermark --text 仅供办理业务使用 --font $font --colour #3060C0 --tile --angle 30 --gap 8% --mark-size 4%"
  "watermark --text Velquo·Studio\\n(c)2026 --font $latinFont --position 4 --colour #202020 --mark-size 7%"
  "watermark --mark $mark --mark-size 25% --tile --angle -20 --opacity 60"
)
failed=0
n=0
for run in "${runs[@]}"; do
  n=$((n + 1))
  read -r -a words <<<"$run"
  linuxOut="$work/out-linux-$n/结果"
  windowsOut="$work/out-windows-$n/结果"
  mkdir -p "$(dirname "$linuxOut")" "$(dirname "$windowsOut")"
  set +e
  "$linux" "${words[@]}" --jobs 2 --out "$linuxOut" "${files[@]}" 2>"$work/linux-$n.err"
  linuxExit=$?
  WINEDEBUG=-all wine "$windows" "${words[@]}" --jobs 2 --out "$windowsOut" "${files[@]}" 2>"$work/windows-$n.err"
  windowsExit=$?
  set -e
  outputs=$(find "$linuxOut" -type f ! -name '图片说明.html' | wc -l)
  if [ "$linuxExit" != "$windowsExit" ]; then
    echo "windows-compare: $run: exit $linuxExit on Linux, $windowsExit under wine" >&2
    failed=1
  fi
  if ! diff <(cd "$linuxOut" && find . -type f | sort) <(cd "$windowsOut" && find . -type f | sort) >&2; then
    echo "windows-compare: $run: the outputs' names differ" >&2
    failed=1
  fi
  same=0
  while IFS= read -r -d '' file; do
    name=${file#"$linuxOut"/}
    [ "$name" = 图片说明.html ] && continue
    if cmp -s "$file" "$windowsOut/$name"; then
      same=$((same + 1))
    else
      echo "windows-compare: $run: $name differs" >&2
      failed=1
    fi
  done < <(find "$linuxOut" -type f -print0)
  # The reports: GBK both; the same once each names its own folders the same way and the time of
  # the run is left out.
  stamp='s/[0-9]\{4\}-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]/TIME/g' 
  if [ -f "$linuxOut/图片说明.html" ]; then
    linuxReport=$(iconv -f GBK -t UTF-8 "$linuxOut/图片说明.html" | sed "s|$work/out-linux-$n|OUT|g; s|$pictures|IN|g" | sed "$stamp")
    windowsIn=$(printf '%s' "Z:$pictures" | tr / '\\')
    windowsDir=$(printf '%s' "Z:$work/out-windows-$n" | tr / '\\')
    windowsReport=$(iconv -f GBK -t UTF-8 "$windowsOut/图片说明.html" |
      sed "s|$work/out-windows-$n|OUT|g; s|$pictures|IN|g" |
      sed "s|$(printf '%s' "$windowsDir" | sed 's|\\|\\\\|g')|OUT|g; s|$(printf '%s' "$windowsIn" | sed 's|\\|\\\\|g')|IN|g" |
      sed "$stamp")
    if [ "$linuxReport" != "$windowsReport" ]; then
      echo "windows-compare: $run: the reports differ beyond their folders:" >&2
      diff <(printf '%s\n' "$linuxReport") <(printf '%s\n' "$windowsReport") | head -20 >&2 || true
      failed=1
    fi
  fi
  echo "windows-compare: $run: $same of $outputs outputs byte-identical, exit $linuxExit and $windowsExit"
done
# A character no font holds, on either system: refused before any picture, in the same words (the
# first line; the usage that follows names each build's own commands).
missing="水印$(printf '\xf4\x8f\xbf\xbd')"  # U+10FFFD, a Private Use plane's
set +e
"$linux" watermark --text "$missing" --font "$font" --out "$work/missing-linux" "${files[@]}" >/dev/null 2>"$work/missing-linux.err"
linuxExit=$?
WINEDEBUG=-all wine "$windows" watermark --text "$missing" --font "$font" --out "$work/missing-windows" "${files[@]}" \
  >/dev/null 2>"$work/missing-windows.err"
windowsExit=$?
set -e
if [ "$linuxExit" = 0 ] || [ "$linuxExit" != "$windowsExit" ] || [ "$(head -n 1 "$work/missing-linux.err")" != "$(head -n 1 "$work/missing-windows.err")" ] ||
   [ -e "$work/missing-linux" ] || [ -e "$work/missing-windows" ]; then
  echo "windows-compare: a character no font holds: exit $linuxExit on Linux, $windowsExit under wine:" >&2
  cat "$work/missing-linux.err" "$work/missing-windows.err" >&2
  failed=1
else
  echo "windows-compare: a character no font holds: refused alike, exit $linuxExit: $(head -n 1 "$work/missing-linux.err")"
fi
[ $failed -eq 0 ] && echo "windows-compare: all outputs identical"
exit $failed
