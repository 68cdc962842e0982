#!/usr/bin/env bash
# The editable boxes' numbers against the folder field's text, natively: the window on a virtual
# X display with a window manager, driven through each state by scripts/box-text-states.sh.
#   scripts/box-text-check.sh [path-to-velquo] [OUT_DIR]     (default build/velquo, build/box-text)
# Needs xvfb, openbox, xdotool and ImageMagick. Exits 1 when a box's numbers drew too light.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/velquo}")
out=$(realpath -m "${2:-build/box-text}")
for tool in xvfb-run openbox xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian packages xvfb openbox xdotool imagemagick)" >&2; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"
# A home of its own: the window remembers its options between runs, and a run starts as a user's
# first.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home/.config xvfb-run -a -s "-screen 0 1600x900x24" bash -c '
  set -e
  openbox >/dev/null 2>&1 & wm=$!
  sleep 0.5
  "$0" >/dev/null 2>&1 & app=$!
  win=$(xdotool search --sync --onlyvisible --name Velquo | head -1)
  xdotool windowmove "$win" 0 0
  status=0
  scripts/box-text-states.sh "$win" "$1" "$0" || status=$?
  kill "$app" "$wm"
  exit $status
' "$binary" "$out"
