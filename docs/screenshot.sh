#!/usr/bin/env bash
# Takes a screenshot of the window on a virtual X display: docs/window.png.
#   docs/screenshot.sh [path-to-velquo]
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/velquo}
out=docs/window.png
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
command -v import >/dev/null || command -v xwd >/dev/null || { echo "need xwd (x11-apps) or import (imagemagick)" >&2; exit 1; }
xvfb-run -a -s "-screen 0 521x376x24" bash -c '
  "$0" & app=$!
  sleep 1.5
  if command -v import >/dev/null; then import -window root "$1"; else xwd -root -silent | convert xwd:- "$1"; fi
  kill "$app"
' "$binary" "$out"
echo "wrote $out"
