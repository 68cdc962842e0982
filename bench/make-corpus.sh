#!/usr/bin/env bash
# Builds bench/corpus from Debian's wallpaper packages: the JPEG photographs as shipped, 1 to 20
# megapixels, baseline and progressive, each distinct file once. The plasma wallpapers that ship a
# 5120x2880 rendering are computer-made art, not photographs, and are left out.
set -euo pipefail
cd "$(dirname "$0")"
packages=(plasma-workspace-wallpapers mate-backgrounds lomiri-wallpapers-16.04 lomiri-wallpapers-20.04)
missing=()
for p in "${packages[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
rm -rf corpus && mkdir corpus
dpkg -L "${packages[@]}" | grep -iE '\.jpe?g$' | sort | /usr/bin/python3 "$PWD/select_corpus.py" corpus
echo "corpus: $(ls corpus | wc -l) pictures" >&2
