#!/usr/bin/env bash
# Takes the compress tab in each state a user sees its editable boxes in, and checks each time that
# their numbers draw as dark as the output-folder field's text (scripts/box-text-darkness.sh):
#   startup   as the window opened
#   chosen    a value chosen from each box's list
#   typed     a value typed into each box
#   limit     the size limit switched on, its box enabled
#   inactive  the window inactive while another one is active
# Usage: scripts/box-text-states.sh WINDOW OUT_DIR LAUNCH...
#   WINDOW  the X window of a velquo that has just opened, on $DISPLAY, placed at the screen's
#           top left, with room beside it for a second window;
#   LAUNCH  the command that opens a second velquo (it is ended again by its process id).
# Writes OUT_DIR/boxes-<state>.png and OUT_DIR/boxes.txt; exits 1 when a box was too light.
# Needs xdotool and ImageMagick (import, convert, compare).
set -euo pipefail
here=$(dirname "$(realpath "$0")")
window=$1
out=$2
shift 2
mkdir -p "$out"
: >"$out/boxes.txt"
status=0

# shot STATE: the window's picture once it has drawn what the last action asked for: its tab pane is
# there and two pictures taken in a row are the same (at most a minute: wine draws slowly on a busy
# machine).
shot() {
  local picture="$out/boxes-$1.png" previous="$out/.previous.png"
  import -window "$window" "$previous"
  for _ in $(seq 300); do
    sleep 0.2
    import -window "$window" "$picture"
    if [ "$(compare -metric AE "$previous" "$picture" null: 2>&1)" = 0 ] &&
      "$here/box-text-darkness.sh" --page-origin "$picture" >/dev/null 2>&1; then
      rm -f "$previous"
      return 0
    fi
    mv "$picture" "$previous"
  done
  echo "box-text-states: the window kept changing; $1 not taken" >&2
  exit 1
}

# measure STATE BOX...: the figures of one state, into boxes.txt and on standard output.
measure() {
  local state=$1
  shift
  local result
  result=$("$here/box-text-darkness.sh" "$out/boxes-$state.png" "$@") || status=1
  echo "$result" | sed "s/^/$state /" | tee -a "$out/boxes.txt"
}

# click X Y: a left click at a point of the tab's page.
click() {
  xdotool mousemove --window "$window" $((page_x + $1)) $((page_y + $2)) click 1
  sleep 0.7
}

# The focus goes to the list's empty lower part, so that no box shows a text cursor or a selection.
leave_boxes() { click 230 200; }

shot startup
measure startup
read -r page_x page_y < <("$here/box-text-darkness.sh" --page-origin "$out/boxes-startup.png")

# A value from each list: the arrow opens it, a key moves to the item above, Return takes it.
for arrow in "$((8 + 48 + 57 - 7)) $((228 + 26))" "$((8 + 216 + 47 - 7)) $((228 + 26))"; do
  # shellcheck disable=SC2086  # the pair is the click's two coordinates
  click $arrow
  xdotool key Up
  sleep 0.3
  xdotool key Return
  sleep 0.5
done
leave_boxes
shot chosen
measure chosen

# A value typed into each box in place of its text (the boxes take digits and backspace only).
for field in "$((8 + 48 + 15)) $((228 + 26)) 75" "$((8 + 216 + 12)) $((228 + 26)) 85"; do
  read -r x y value <<<"$field"
  click "$x" "$y"
  xdotool key End BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 150 "$value"
  sleep 0.3
done
leave_boxes
shot typed
measure typed

# The size limit on: its box (200) is enabled and is checked as well.
click $((70 + 8)) $((280 + 11))
leave_boxes
shot limit
measure limit ComboBox1 ComboBox3 sComboBox4

# Another window, beside this one, becomes the active one.
"$@" >/dev/null 2>&1 &
other_pid=$!
other=
for _ in $(seq 3000); do
  other=$(xdotool search --onlyvisible --name Velquo 2>/dev/null | grep -vx "$window" | head -n 1) && [ -n "$other" ] && break
  sleep 0.1
done
if [ -z "$other" ]; then
  echo "box-text-states: the second window did not open" >&2
  kill "$other_pid" 2>/dev/null || true
  exit 1
fi
sleep 2
xdotool windowmove "$other" 900 100
xdotool windowactivate "$other" 2>/dev/null || xdotool mousemove --window "$other" 240 150 click 1
sleep 1.5
# Where a window manager says which window is active, it must not be this one.
if active=$(xdotool getactivewindow 2>/dev/null) && [ "$active" = "$window" ]; then
  echo "box-text-states: the window is still the active one" >&2
  status=1
fi
shot inactive
measure inactive ComboBox1 ComboBox3 sComboBox4
kill "$other_pid" 2>/dev/null || true
wait "$other_pid" 2>/dev/null || true
exit $status
