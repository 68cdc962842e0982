#!/usr/bin/env bash
# Builds bench/corpus-graphics from Debian packages: screenshots and diagrams from Qt's documentation
# (qtbase5-doc-html: its PNG pictures of 20 KB and more, each distinct picture once, every fifth by
# name), and icons with transparency from the Oxygen theme (oxygen-icon-theme: its 256 x 256 PNGs,
# each distinct picture once, every twentieth by name). Links to the installed files, named by their path, as bench/corpus is.
# bench/corpus-mixed holds links to both kinds and to every fourth photograph of bench/corpus, for
# --to auto.
set -euo pipefail
cd "$(dirname "$0")"
packages=(qtbase5-doc-html oxygen-icon-theme)
missing=()
for p in "${packages[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
link() {  # link DIR FILE: FILE linked into DIR under its path's name
  local name=${2#/}
  ln -s "$2" "$1/${name//\//_}"
}
rm -rf corpus-graphics corpus-mixed && mkdir corpus-graphics corpus-mixed
declare -A seen
# pick EVERY MINBYTES: of the files named on standard input (links followed), each distinct one
# of at least MINBYTES once; every EVERY-th of those linked into corpus-graphics.
pick() {
  local n=0 f sum
  while IFS= read -r f; do
    f=$(readlink -f "$f")  # many icons are links to others
    [ -f "$f" ] && [ "$(stat -c %s "$f")" -ge "$2" ] || continue
    sum=$(md5sum < "$f" | cut -c1-32)
    [ -z "${seen[$sum]:-}" ] || continue
    seen[$sum]=1
    n=$((n + 1))
    [ $((n % $1)) -eq 1 ] && link corpus-graphics "$f"
  done
  return 0
}
pick 5 20480 < <(dpkg -L qtbase5-doc-html | grep -E '\.png$' | LC_ALL=C sort)
pick 20 0 < <(dpkg -L oxygen-icon-theme | grep -E '/256x256/.*\.png$' | LC_ALL=C sort)
n=0
for f in corpus-graphics/*; do
  n=$((n + 1))
  [ $((n % 3)) -eq 1 ] && ln -s "$(readlink "$f")" "corpus-mixed/$(basename "$f")"
done
if [ -d corpus ]; then
  n=0
  for f in corpus/*; do
    n=$((n + 1))
    [ $((n % 4)) -eq 1 ] && ln -s "$(readlink -f "$f")" "corpus-mixed/$(basename "$f")"
  done
fi
echo "corpus-graphics: $(ls corpus-graphics | wc -l) pictures; corpus-mixed: $(ls corpus-mixed | wc -l)" >&2
