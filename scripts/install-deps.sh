#!/usr/bin/env bash
# The one list of Debian packages Velquo needs to build, run and test.
# Installs only what is missing, so a second run costs a few dpkg look-ups.
set -euo pipefail

packages=(
  # build, and the manual page's converter
  build-essential cmake pkg-config qt6-base-dev libjpeg62-turbo-dev libpng-dev liblcms2-dev zlib1g-dev scdoc
  # the newer inputs: HEIC/HEIF and AVIF (libheif, its HEVC and AV1 decoders), WebP, TIFF
  libheif-dev libwebp-dev libtiff-dev
  # text marks: FreeType draws the glyphs, HarfBuzz shapes the text, fontconfig finds the fonts
  libfreetype-dev libharfbuzz-dev libfontconfig-dev
  # tests and their oracles (Little CMS's tools and Debian's ICC profiles for the colour tests)
  libgtest-dev libgmock-dev libjpeg-turbo-progs libimage-exiftool-perl python3-pil python3-numpy strace
  liblcms2-utils colord-data icc-profiles-free libgs-common
  # ICU's case folding checks our table of it; Unicode's own data makes that table (scripts/make-case-folding.py)
  libicu-dev unicode-data
  # the newer formats' own encoders and decoders, which make the tests' files and judge the results
  libheif-examples webp
  # the PNG writer's palette quantisation (libimagequant)
  libimagequant-dev
  # oracles of the PNG and AVIF writers: pngquant (the same quantiser), optipng and pngcheck (the
  # files' structure), avifdec and avifenc (libavif-bin), butteraugli_main and ssimulacra_main
  # (libjxl-devtools, the outputs' quality)
  pngquant optipng pngcheck libavif-bin libjxl-devtools
  # ImageMagick's convert, the oracle of --fill's cut (a stand-in convert on PATH is no oracle)
  imagemagick
  # the benchmarks' peer (vipsthumbnail)
  libvips-tools
  # checks of the installed tree and of the Debian package (scripts/package.sh)
  desktop-file-utils appstream man-db file lintian
  # the scale-out recipes: GNU parallel runs one, YAML checks the Kubernetes Job
  parallel python3-yaml
  # fuzzing and sanitizers
  clang libclang-rt-14-dev
  # window at run time (Qt's own dialogs in Chinese), and a display for window tests that want a real one;
  # fonts-wqy-zenhei is also the text marks' default font, and with fonts-dejavu-core (Latin alone)
  # the text tests' fonts
  fonts-wqy-zenhei fonts-dejavu-core qt6-translations-l10n xvfb
)
# The Windows cross-build (MinGW-w64, wine, NSIS, ...) installs its own tools: scripts/windows-build.sh.

# A package whose triggers wait for another install to finish is installed all the same.
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -Eq 'install ok (installed|triggers-pending|triggers-awaited)' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# Another install on the machine (an update timer, the Windows build's own) holds dpkg's lock: wait
# for it rather than fail. apt-get update does not wait for another's lock on the package lists:
# this script's and scripts/windows-build.sh's apt-get runs take turns through one more lock.
apt_get=(flock /tmp/velquo-apt.lock "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get
         -o DPkg::Lock::Timeout=1800)
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
