#!/usr/bin/env bash
# Writes, for each folder of bench/corpus-formats (bench/make-format-corpora.sh) and for the JPEG
# photographs they were made from, two scripts into DIR: FORMAT-velquo.sh (velquo compress, longer
# side 1024 px, quality 90, both cores) and FORMAT-vipsthumbnail.sh (libvips's thumbnailer on the
# same files, same size and quality, two at a time). Time each pair side by side with any harness:
#   bench/format-commands.sh [path/to/velquo] DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
velquo=$(realpath "${1:-$here/../build/velquo}")
dir=${2:-/tmp/velquo-format-bench}
mkdir -p "$dir"
[ -d "$here/corpus-formats" ] || { echo "format-commands: run bench/make-format-corpora.sh first" >&2; exit 1; }
# The JPEG sources of the folders, by the stems the folders share.
mkdir -p "$here/corpus-formats/jpeg"
for made in "$here"/corpus-formats/heic/*.heic; do
  stem=$(basename "${made%.heic}")
  [ -e "$here/corpus-formats/jpeg/$stem.jpg" ] || ln -s "$here/corpus/$stem.jpg" "$here/corpus-formats/jpeg/$stem.jpg"
done
for format in jpeg heic avif webp tiff; do
  in=$here/corpus-formats/$format
  out=$dir/out-$format
  cat >"$dir/$format-velquo.sh" <<SCRIPT
#!/bin/sh
rm -rf '$out-velquo' && exec '$velquo' compress --pixels 1024 --quality 90 --jobs 2 --no-report \\
  --formats jpg,heic,avif,webp,tiff --out '$out-velquo' '$in'
SCRIPT
  cat >"$dir/$format-vipsthumbnail.sh" <<SCRIPT
#!/bin/sh
rm -rf '$out-vips' && mkdir -p '$out-vips' &&
  ls -d '$in'/* | xargs -P2 -I@ vipsthumbnail @ --size 1024x1024 -o '$out-vips/%s.jpg[Q=90,subsample_mode=on,strip]'
SCRIPT
  chmod +x "$dir/$format-velquo.sh" "$dir/$format-vipsthumbnail.sh"
done
echo "format-commands: scripts in $dir" >&2
