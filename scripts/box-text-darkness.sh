#!/usr/bin/env bash
# Reads, in a screenshot of the window's compress tab (the window's client area, 481 × 336), the
# darkest pixel of the text in the editable boxes and in the output-folder field beside them, and
# checks that the boxes' numbers are as dark as the field's text, within 32 levels of 255.
#   scripts/box-text-darkness.sh SHOT.png [BOX...]
#   scripts/box-text-darkness.sh --page-origin SHOT.png    prints where the tab's page begins: X Y
# Prints "NAME DARKEST" per control; BOX names the boxes to check (default ComboBox1 ComboBox3;
# add sComboBox4 when the size limit is on). Exits 1 when a box is lighter than the field by more
# than 32 levels. Needs ImageMagick's convert.
set -euo pipefail
origin_only=0
if [ "$1" = --page-origin ]; then
  origin_only=1
  shift
fi
shot=$1
shift
boxes=("$@")
[ ${#boxes[@]} -gt 0 ] || boxes=(ComboBox1 ComboBox3)

# The tab's page begins one pixel inside the pane, whose top border (#B9C3CE) lies under the tab
# row; the row's height follows the font, so it is found, not assumed.
pane_top=$(convert "$shot" -crop 1x80+240+0 +repage txt:- |
  awk -F'[,:]' '/#B9C3CE/ { print $2; exit }')
[ -n "$pane_top" ] || { echo "box-text-darkness: no tab pane in $shot" >&2; exit 2; }
page_x=1
page_y=$((pane_top + 1))
if [ $origin_only -eq 1 ]; then
  echo "$page_x $page_y"
  exit 0
fi

# Each control's text area inside its frame, in the page: left, top, width, height. A drop-down
# box's area stops short of its 13-pixel arrow.
declare -A area=(
  [ComboBox1]="$((8 + 48 + 3)) $((228 + 16 + 3)) $((57 - 3 - 15)) 14"
  [ComboBox3]="$((8 + 216 + 3)) $((228 + 16 + 3)) $((47 - 3 - 15)) 14"
  [Edit3]="$((8 + 374 + 2)) $((228 + 16 + 2)) $((75 - 4)) 16"
  [sComboBox4]="$((158 + 3)) $((281 + 3)) $((57 - 3 - 15)) 14"
)

darkest() {
  local left top width height
  read -r left top width height <<<"${area[$1]}"
  convert "$shot" -crop "${width}x${height}+$((page_x + left))+$((page_y + top))" +repage \
    -channel RGB -separate -evaluate-sequence Min -format '%[fx:round(255*minima)]' info:
}

field=$(darkest Edit3)
echo "Edit3 $field"
status=0
for box in "${boxes[@]}"; do
  value=$(darkest "$box")
  verdict=ok
  if [ "$value" -gt $((field + 32)) ]; then
    verdict="LIGHTER than the folder field by $((value - field))"
    status=1
  fi
  echo "$box $value $verdict"
done
exit $status
