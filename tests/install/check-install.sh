#!/usr/bin/env bash
# check-install.sh BUILD_DIR ROOT STEP: installs the build into the DESTDIR ROOT (step "install")
# and checks what landed there: the file tree, the desktop entry, the AppStream metadata and the
# manual page, whose options must cover every option that the commands' --help names.
set -euo pipefail
build=$1 root=$2 step=$3
prefix=/usr
id=$(sed -n 's/^VELQUO_APP_ID:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$id" ] || id=example.velquo.Velquo
velquo=$root$prefix/bin/velquo
fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || fail "$1 is missing; scripts/install-deps.sh installs it"; }

case $step in
install)
  rm -rf "$root"
  DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null
  ;;

tree)
  expected=$(sort <<LIST
$prefix/bin/velquo
$prefix/share/applications/$id.desktop
$prefix/share/doc/velquo/changelog.gz
$prefix/share/doc/velquo/copyright
$prefix/share/icons/hicolor/256x256/apps/$id.png
$prefix/share/icons/hicolor/48x48/apps/$id.png
$prefix/share/icons/hicolor/scalable/apps/$id.svg
$prefix/share/man/man1/velquo.1.gz
$prefix/share/metainfo/$id.metainfo.xml
LIST
)
  actual=$(cd "$root" && find . -type f -o -type l | sed 's/^\.//' | sort)
  [ "$actual" = "$expected" ] || fail "installed files differ (< expected, > installed):
$(diff <(echo "$expected") <(echo "$actual") | grep '^[<>]')"
  [ -x "$velquo" ] || fail "velquo is not executable"
  for size in 48 256; do
    got=$(file -b "$root$prefix/share/icons/hicolor/${size}x$size/apps/$id.png")
    [[ $got == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] || fail "the $size px icon is $got"
  done
  xmllint_ok=$(python3 -c 'import sys, xml.dom.minidom as m; m.parse(sys.argv[1]); print("ok")' \
    "$root$prefix/share/icons/hicolor/scalable/apps/$id.svg")
  [ "$xmllint_ok" = ok ] || fail "the SVG icon is not well-formed XML"
  ;;

desktop)
  need desktop-file-validate
  entry=$root$prefix/share/applications/$id.desktop
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
  grep -qx "Exec=velquo %F" "$entry" || fail "Exec is not 'velquo %F'"
  grep -qx "Icon=$id" "$entry" || fail "Icon is not the id $id"
  grep -qx "MimeType=image/jpeg;image/bmp;image/png;image/heic;image/heif;image/avif;image/webp;image/tiff;" "$entry" ||
    fail "MimeType"
  grep -qx "Categories=Graphics;2DGraphics;RasterGraphics;" "$entry" || fail "Categories"
  grep -q "^Name\[zh_CN\]=" "$entry" || fail "no Name[zh_CN]"
  ;;

metainfo)
  need appstreamcli
  meta=$root$prefix/share/metainfo/$id.metainfo.xml
  out=$(appstreamcli validate --no-net --no-color "$meta" 2>&1) || fail "appstreamcli validate: $out"
  grep -q "<id>$id</id>" "$meta" || fail "the metainfo id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || fail "launchable"
  version=$("$velquo" --version) || fail "the installed velquo --version failed"
  grep -q "<release version=\"${version#velquo }\"" "$meta" ||
    fail "the AppStream release is not the program's version ($version)"
  ;;

manpage)
  need man
  page=$root$prefix/share/man/man1/velquo.1.gz
  # A wide page, so that no option is broken over two lines; UTF-8, for the Chinese file names.
  warnings=$(mktemp)
  trap 'rm -f "$warnings"' EXIT
  text=$(LC_ALL=C.UTF-8 MANWIDTH=1000 MAN_KEEP_FORMATTING= man -l "$page" 2>"$warnings") ||
    fail "man -l failed: $(cat "$warnings")"
  [ ! -s "$warnings" ] || fail "man -l warned: $(cat "$warnings")"
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES FILES; do
    grep -qx "$section" <<<"$text" || fail "the manual page has no $section section"
  done
  for words in "图片说明.html" "velquo ./compress" ".tmp"; do
    grep -qF -- "$words" <<<"$text" || fail "the manual page does not mention $words"
  done
  options() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }
  manOptions=$(options <<<"$text")
  for command in "" compress watermark; do
    help=$("$velquo" $command --help) || fail "velquo $command --help failed"
    missing=$(comm -23 <(options <<<"$help") <(echo "$manOptions") | tr '\n' ' ')
    [ -z "$missing" ] ||
      fail "velquo ${command:+$command }--help names ${missing}which the manual page (dist/velquo.1.scd) does not"
    helpOptions+=$(options <<<"$help")$'\n'
  done
  onlyInPage=$(comm -13 <(sort -u <<<"$helpOptions" | sed '/^$/d') <(echo "$manOptions") | tr '\n' ' ')
  [ -z "$onlyInPage" ] || fail "the manual page (dist/velquo.1.scd) names ${onlyInPage}which no --help names"
  ;;

*) fail "unknown step $step" ;;
esac
