#!/usr/bin/env bash
# Shows a report as a browser does, with no locale to guess from: a batch with one picture that
# fails and one cut short is compressed, and headless Chromium under LANG=C takes a screenshot of
# its report (docs/report.png). The Chinese must read right from the report's own charset.
#   docs/report-in-browser.sh [path-to-velquo]
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/velquo}")
out=$PWD/docs/report.png
command -v chromium >/dev/null || { echo "chromium is missing (Debian package chromium)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'not a picture' >"$work/fake.jpg"
convert -size 64x64 gradient:red-blue "$work/whole.jpg" 2>/dev/null || printf '\xff\xd8\xff' >"$work/whole.jpg"
head -c "$(($(stat -c %s "$work/whole.jpg") / 2))" "$work/whole.jpg" >"$work/cut.jpg"
"$binary" compress --out "$work/out" "$work/whole.jpg" "$work/fake.jpg" "$work/cut.jpg" || true

sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
LANG=C LC_ALL=C chromium --headless "${sandbox[@]}" --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/profile" --window-size=700,450 \
  --screenshot="$out" "file://$work/out/图片说明.html" 2>/dev/null
echo "wrote $out"
