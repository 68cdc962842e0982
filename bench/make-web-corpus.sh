#!/usr/bin/env bash
# Makes bench/corpus-web from bench/corpus: each photograph as a web page serves it, at most 1600
# pixels on its longer side, written by vipsthumbnail (libvips over libjpeg-turbo) at the qualities
# web tools choose, 60 to 95 in turn, every other one progressive with optimised tables, metadata
# stripped. The folder --never-larger is measured on. Needs bench/make-corpus.sh first and
# libvips-tools.
set -euo pipefail
cd "$(dirname "$0")"
[ -d corpus ] || { echo "make-web-corpus: run bench/make-corpus.sh first" >&2; exit 1; }
rm -rf corpus-web && mkdir corpus-web
qualities=(60 70 75 80 85 92 95)
i=0
for picture in corpus/*; do
  options="Q=${qualities[$((i % ${#qualities[@]}))]},strip"
  [ $((i % 2)) -eq 1 ] && options="$options,interlace,optimize_coding"
  name=$(basename "${picture%.*}")
  vipsthumbnail "$picture" --size '1600x1600>' -o "$PWD/corpus-web/$name.jpg[$options]"
  i=$((i + 1))
done
echo "corpus-web: $(ls corpus-web | wc -l) pictures, $(du -sh corpus-web | cut -f1)" >&2
