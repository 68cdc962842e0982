#!/usr/bin/env bash
# Makes the pictures that show the watermark's text marks and its orientation step, from a phone
# photo of the shared fixtures (mde_Samsung_GT-I9505_Galaxy_S4.jpg, "free to use"):
#   docs/text-marks.png    a two-line text at each of the five positions, and a tile
#   docs/orientation.png   the photo tagged with each of the eight EXIF orientations: above, as a
#                          viewer shows it (ImageMagick's -auto-orient); below, velquo's output,
#                          the mark at the right bottom ("右下") of each
#   docs/watermark-examples.sh [path-to-velquo]
# Needs exiftool and ImageMagick (convert, montage).
set -euo pipefail
cd "$(dirname "$0")/.."
velquo=$(realpath "${1:-build/velquo}")
photo=../shared/fixtures/exif/mde_Samsung_GT-I9505_Galaxy_S4.jpg
[ -f "$photo" ] || { echo "$photo is absent" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

names=(右下 右上 左下 左上 居中)
for position in 1 2 3 4 5; do
  "$velquo" watermark --text '版权所有 某某摄影\nVelquo 2026' --mark-size 5% --margin 2% --position "$position" \
    --no-report --out "$work/p$position" "$photo" 2>/dev/null
  convert "$work/p$position"/*.jpg -resize 480x -gravity north -background '#eeeeee' -splice 0x22 \
    -font /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc -pointsize 15 -annotate +0+3 "--position $position (${names[$((position - 1))]})" \
    "$work/p$position.png"
done
"$velquo" watermark --text '仅供办理某某业务使用' --opacity 50 --tile --mark-size 4% --no-report --out "$work/tile" \
  "$photo" 2>/dev/null
convert "$work/tile"/*.jpg -resize 480x -gravity north -background '#eeeeee' -splice 0x22 \
  -font /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc -pointsize 15 -annotate +0+3 "--tile --opacity 50 (angle 30, gap 10%)" \
  "$work/tile.png"
montage "$work"/p1.png "$work"/p2.png "$work"/p3.png "$work"/p4.png "$work"/p5.png "$work"/tile.png \
  -tile 3x2 -geometry +4+4 -background white docs/text-marks.png

# The eight orientations: the same stored rows, only the tag differs.
label() {  # label FILE TEXT: a caption above the picture
  convert "$1" +repage -gravity north -background '#eeeeee' -splice 0x18 -font DejaVu-Sans -pointsize 11 -annotate +0+2 "$2" "$1"
}
small="$work/small.jpg"
convert "$photo" -resize 640x -quality 92 "$small"
for orientation in 1 2 3 4 5 6 7 8; do
  tagged="$work/o$orientation.jpg"
  exiftool -q -n -Orientation="$orientation" -o "$tagged" "$small"
  convert "$tagged" -auto-orient +repage -resize 200x200 "$work/seen$orientation.png"
  label "$work/seen$orientation.png" "$orientation: as shown"
  "$velquo" watermark --text "方向 $orientation" --mark-size 12% --no-report --out "$work/out$orientation" "$tagged" 2>/dev/null
  convert "$work/out$orientation"/*.jpg -resize 200x200 "$work/made$orientation.png"
  label "$work/made$orientation.png" "$orientation: velquo"
done
montage "$work"/seen[1-8].png "$work"/made[1-8].png -tile 8x2 -geometry +4+4 -gravity north -background white \
  docs/orientation.png
echo "wrote docs/text-marks.png docs/orientation.png"
