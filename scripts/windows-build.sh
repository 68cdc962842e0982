#!/usr/bin/env bash
# Cross-builds Velquo for 64-bit Windows on Debian and tests it under wine:
#   1. installs the tools (MinGW-w64 with posix threads, nasm, wine, ninja, NSIS, Qt's host tools);
#   2. builds the libraries and a static Qt from Debian's source packages into a prefix kept outside
#      the work tree (first run about 75 minutes on 2 cores, later runs reuse it);
#   3. cross-builds Velquo with cmake/windows/MingwToolchain.cmake and runs its tests under wine;
#   4. makes the installer build-windows/velquo-VERSION-win64-setup.exe.
# Usage: scripts/windows-build.sh [--prefix-only] [--no-qt]
#   --prefix-only  stop once the prefix is ready
#   --no-qt        the engine and the command line alone (./test.sh's Windows stage): no Qt in the
#                  prefix, no window, no installer; the build goes to build-windows-engine/
# Environment: VELQUO_WINDOWS_PREFIX (default ${XDG_CACHE_HOME:-$HOME/.cache}/velquo-windows),
#              VELQUO_WINDOWS_JOBS (default: the number of cores),
#              VELQUO_WINDOWS_TEST_JOBS (tests under wine at once; default: VELQUO_WINDOWS_JOBS),
#              VELQUO_LINUX_VELQUO (a Linux velquo to compare against; default: one built here).
# The whole run is not part of ./test.sh, since its first run builds Qt; --no-qt is.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

prefix=${VELQUO_WINDOWS_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/velquo-windows}
jobs=${VELQUO_WINDOWS_JOBS:-$(nproc)}
host=x86_64-w64-mingw32
toolchain=$repo/cmake/windows/MingwToolchain.cmake
prefix_only=0
with_qt=1
for arg in "$@"; do
  case $arg in
    --prefix-only) prefix_only=1 ;;
    --no-qt) with_qt=0 ;;
    *) echo "usage: scripts/windows-build.sh [--prefix-only] [--no-qt]" >&2; exit 2 ;;
  esac
done

say() { printf 'windows-build: %s\n' "$*" >&2; }
# Nothing stops the run without a word: a failing command that has no message of its own is named.
trap 'say "stopped: \"$BASH_COMMAND\" failed with exit status $? (line $LINENO)"' ERR

# --- 1. Tools -----------------------------------------------------------------------------------
tools=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix nasm ninja-build cmake meson pkg-config dpkg-dev
       wine wine64)
if [ $with_qt -eq 1 ]; then
  tools+=(
    nsis qt6-base-dev qt6-base-dev-tools qt6-translations-l10n python3
    # the window under wine on a virtual display, in Chinese, for the screenshots
    xvfb fonts-arphic-uming fonts-wqy-zenhei x11-utils xdotool imagemagick locales
  )
fi
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# Another install on the machine holds dpkg's lock: wait for it rather than fail. apt-get update does
# not wait for another's lock on the package lists: this script's and install-deps.sh's apt-get
# runs (two checks started at once) take turns through one more lock.
apt_get=(flock /tmp/velquo-apt.lock "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get
         -o DPkg::Lock::Timeout=1800)
apt_updated=0
# Source packages come from Debian's main archive (deb-src): the release of the machine's own
# binaries, with its point releases (bookworm-updates) and security updates (bookworm-security),
# where the revisions the machine has installed are found.
deb_src=/etc/apt/sources.list.d/velquo-deb-src.sources
deb_src_lines='Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
if [ "$(cat "$deb_src" 2>/dev/null)" != "$deb_src_lines" ]; then
  say "enabling Debian source packages in $deb_src"
  printf '%s\n' "$deb_src_lines" | "${sudo_cmd[@]}" tee "$deb_src" >/dev/null
  "${apt_get[@]}" update -qq
  apt_updated=1
fi
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -Eq 'install ok (installed|triggers-pending|triggers-awaited)' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  [ $apt_updated -eq 1 ] || "${apt_get[@]}" update -qq
  "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# --- 2. The prefix ------------------------------------------------------------------------------
# Each library is built from the Debian source revision of the -dev package the native build links
# (the same code, so both builds write the same bytes), once per revision and recipe revision; a
# stamp file records what was built.
mkdir -p "$prefix"/{src,build,stamps,lib/pkgconfig,include,bin}
# One build of the prefix at a time: two runs building one library in one folder break each other.
# A run takes the prefix's lock before it unpacks or builds anything there, and keeps it to the end
# of this phase; a second run waits for the first, then finds its stamps and builds only what is
# still missing. A run that finds every library it needs already built takes no lock, so the tests
# of one checkout never wait for another's hour of Qt. (flock's lock goes when its holder ends,
# however it ends.)
prefix_lock=
hold_prefix() {
  [ -z "$prefix_lock" ] || return 0
  exec {prefix_lock}>>"$prefix/.lock"
  if ! flock -n "$prefix_lock"; then
    say "waiting for another build of the prefix (pid $(cat "$prefix/.lock" 2>/dev/null || true)) …"
    local wait_start=$SECONDS
    flock "$prefix_lock"
    say "the other build of the prefix is over after $((SECONDS - wait_start)) s; going on"
  fi
  echo $$ >"$prefix/.lock"
}
export VELQUO_WINDOWS_PREFIX=$prefix
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
# meson runs its sanity checks through wine: in a wine folder of the prefix's own, not the user's.
export WINEPREFIX=$prefix/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cross_env=("CC=$host-gcc-posix" "CXX=$host-g++-posix" "AR=$host-gcc-ar-posix" "RANLIB=$host-gcc-ranlib-posix"
           "RC=$host-windres" "STRIP=$host-strip")

# fetch PACKAGE VERSION: unpacks Debian's source package (with its patches) and prints its folder;
# apt-get's words on a failure are in PREFIX/src/PACKAGE_VERSION.fetch.log.
fetch() {
  local pkg=$1 version=$2 dir=$prefix/src/$1_$2
  [ -f "$dir/.unpacked" ] || hold_prefix
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir" || return 1
    (cd "$dir" && apt-get source -qq --only-source "$pkg=$version") >"$dir.fetch.log" 2>&1 || return 1
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# use_source DEV PACKAGE: fetches the source of PACKAGE to build and sets version and src: the
# revision of the installed -dev package DEV, which the native build links, so that both builds
# run the same code. Where Debian's archive no longer holds that revision (a point release or a
# security update replaced it), or it cannot be fetched, the newest revision that can be, said on
# the way.
use_source() {
  local dev=$1 package=$2 wanted v i newest=() candidates=() failed=()
  wanted=$(dpkg-query -W -f='${Status}|${source:Version}' "$dev" 2>/dev/null | sed -n 's/^install ok installed|//p')
  # Built before for this very -dev revision and recipe ($name and $revision of the loop below): the
  # stamp names the source it took, already unpacked, so nothing is fetched and no lock is taken.
  local stamp line
  for stamp in "$prefix/stamps/$name-"*"-r$revision"; do
    [ -n "$wanted" ] && line=$(cat "$stamp" 2>/dev/null) || continue
    [[ $line == "source $package "*", recipe $revision, for $dev $wanted;"* ]] || continue
    v=${line#"source $package "}
    v=${v%%,*}
    [ -f "$prefix/src/${package}_$v/.unpacked" ] || continue
    version=$v
    src=$(find "$prefix/src/${package}_$v" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    return 0
  done
  for v in $(apt-cache showsrc --only-source "$package" 2>/dev/null | sed -n 's/^Version: //p' | sort -u); do
    i=0
    while [ $i -lt ${#newest[@]} ] && dpkg --compare-versions "${newest[$i]}" gt "$v"; do i=$((i + 1)); done
    newest=("${newest[@]:0:$i}" "$v" "${newest[@]:$i}")
  done
  for v in "${newest[@]}"; do [ "$v" != "$wanted" ] || candidates=("$v"); done
  for v in "${newest[@]}"; do [ "$v" = "$wanted" ] || candidates+=("$v"); done
  for v in "${candidates[@]}"; do
    if src=$(fetch "$package" "$v"); then
      version=$v
      [ "$v" != "$wanted" ] || return 0
      local why="$dev here is $wanted, whose source Debian's archive no longer holds"
      [ -n "$wanted" ] || why="$dev is not installed here"
      [ "${candidates[0]}" != "$wanted" ] || why="$dev here is $wanted, whose source the archive lists"
      [ ${#failed[@]} -eq 0 ] ||
        why+="; could not be fetched: ${failed[*]} (apt-get's words: $prefix/src/${package}_VERSION.fetch.log)"
      say "$why: building $package $v, the newest revision to be had"
      return 0
    fi
    failed+=("$v")
  done
  say "no source of $package could be fetched (revisions the archive lists: ${newest[*]:-none})"
  return 1
}

# step WHAT LOG COMMAND...: one step of building $library, its output into LOG. A failure says
# which library and step failed and shows the end of LOG, then ends the run.
step() {
  local what=$1 log=$2
  shift 2
  if ! "$@" >"$log" 2>&1; then
    say "building $library failed at its $what step; the end of $log:"
    tail -n 40 "$log" | sed 's/^/  | /' >&2
    exit 1
  fi
}

# cmake_lib NAME SOURCE_DIR [CMAKE OPTIONS...]: configures, builds and installs a CMake project.
# A build folder left by an interrupted run of the same recipe is built on, not started again
# (qtbase's build is an hour and more on two cores); its install is always run again.
cmake_lib() {
  local name=$1 src=$2
  shift 2
  local recipe="$src $*" dir=$prefix/build/$name
  if [ "$(cat "$dir.recipe" 2>/dev/null)" != "$recipe" ]; then
    rm -rf "$dir"
    printf '%s' "$recipe" >"$dir.recipe"
  fi
  step configure "$dir.configure.log" cmake -G Ninja -S "$src" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVELQUO_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF "$@"
  step build "$dir.build.log" cmake --build "$dir" -j "$jobs"
  step install "$dir.install.log" cmake --install "$dir"
}

# meson_lib NAME SOURCE_DIR [MESON OPTIONS...]: configures, builds and installs a meson project,
# static, with the prefix's pkg-config files and no fallback to downloaded subprojects.
meson_lib() {
  local name=$1 src=$2
  shift 2
  local cross=$prefix/build/meson-cross.txt dir=$prefix/build/$name
  cat >"$cross" <<EOF
[binaries]
c = '$host-gcc-posix'
cpp = '$host-g++-posix'
ar = '$host-gcc-ar-posix'
strip = '$host-strip'
windres = '$host-windres'
pkgconfig = 'pkg-config'
exe_wrapper = 'wine'
[properties]
pkg_config_libdir = '$prefix/lib/pkgconfig'
[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
  rm -rf "$dir"
  step configure "$dir.configure.log" meson setup "$dir" "$src" --cross-file "$cross" --prefix "$prefix" \
    --libdir lib --buildtype release --default-library static --wrap-mode nofallback "$@"
  step build "$dir.build.log" ninja -C "$dir" -j "$jobs"
  step install "$dir.install.log" ninja -C "$dir" install
}

# build_library NAME PACKAGE VERSION REVISION DEV SOURCE_DIR: builds and installs one library unless
# its stamp says this revision of it, by this recipe, is in the prefix. The stamp goes first and
# comes back only once the library is wholly installed: an interrupted build is done again.
build_library() {
  local name=$1 package=$2 version=$3 revision=$4 dev=$5 src=$6
  local stamp=$prefix/stamps/$name-$version-r$revision
  [ -f "$stamp" ] && return 0
  hold_prefix
  [ -f "$stamp" ] && return 0  # built by the run this one waited for
  library="$name $version"
  say "building $name $version"
  local start=$SECONDS
  rm -f "$prefix/stamps/$name-"*
  "build_$name" "$src"
  printf 'source %s %s, recipe %s, for %s %s; built %s\n' "$package" "$version" "$revision" "$dev" \
    "$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null || echo '(not installed)')" "$(date -u +%FT%TZ)" \
    >"$stamp.new"
  mv "$stamp.new" "$stamp"
  say "built $name in $((SECONDS - start)) s"
}

build_zlib() {
  local src=$1 log=$prefix/build/zlib
  # Debian's zlib tarball leaves out win32/Makefile.gcc, so zlib's own configure is used: it knows
  # a mingw CHOST and, with --static, makes libz.a and zlib.pc and no DLL.
  make -C "$src" distclean >/dev/null 2>&1 || true
  step configure "$log.configure.log" env -C "$src" "${cross_env[@]}" CHOST=$host ./configure --static --prefix="$prefix"
  step build "$log.build.log" make -C "$src" -j "$jobs" libz.a
  step install "$log.install.log" make -C "$src" install
}

build_libpng() {
  cmake_lib libpng "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DSKIP_INSTALL_PROGRAMS=ON
}

build_libjpeg() {
  # The v62 interface (the default), as Debian's libjpeg62-turbo; SIMD through nasm as on Linux.
  cmake_lib libjpeg "$1" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DCMAKE_ASM_NASM_COMPILER=nasm -DWITH_SIMD=ON
}

build_lcms2() {
  local src=$1 dir=$prefix/build/lcms2
  # Little CMS 2.14 builds with autotools; its jpeg and tiff tools are not wanted.
  rm -rf "$dir" && mkdir -p "$dir"
  step configure "$dir.configure.log" env -C "$dir" "${cross_env[@]}" "$src/configure" --host=$host \
    --prefix="$prefix" --disable-shared --enable-static --without-jpeg --without-tiff --without-zlib
  step build "$dir.build.log" make -C "$dir/src" -j "$jobs" install
  step install "$dir.install.log" make -C "$dir/include" install
  step install "$dir.install-pc.log" make -C "$dir" install-pkgconfigDATA
}

build_googletest() {
  cmake_lib googletest "$1" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

build_qtbase() {
  # A static Qt with Core, Gui, Widgets, Test and the Windows platform plugin, using Debian's own
  # host tools (moc, rcc, uic) through QT_HOST_PATH. Switched off, besides what a picture tool does
  # not need (OpenGL, SQL, network, D-Bus, printing, Concurrent, XML, Vulkan, ICU, Qt's own JPEG
  # and GIF plugins, zstd; our engine reads the pictures):
  #  - freetype and direct2d: Qt draws text through DirectWrite and GDI on Windows;
  #  - tabletevent: Debian's tarball leaves out src/3rdparty/wintab, which it needs;
  #  - directwrite3: with direct2d off, Qt 6.4.2 still refers to QWindowsDirectWriteFontDatabase
  #    without compiling it, and every Widgets program then fails to link;
  #  - dynamicgl: it stays on with opengl off, and the Windows platform plugin's qwindowswindow.cpp
  #    then refers to QOpenGLStaticContext, which is not compiled: the plugin fails to build.
  # zlib and libpng are the prefix's, so Qt and the engine link one copy of each.
  cmake_lib qtbase "$1" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_freetype=OFF -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF \
    -DFEATURE_gif=OFF -DFEATURE_zstd=OFF -DFEATURE_tabletevent=OFF -DFEATURE_directwrite3=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_system_zlib=ON -DFEATURE_system_png=ON -DFEATURE_testlib=ON -DFEATURE_widgets=ON
}

build_libwebp() {
  cmake_lib libwebp "$1" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=ON
}

build_tiff() {
  # Deflate and JPEG compression (the prefix's zlib and libjpeg), LZW and PackBits built in;
  # the rarer codecs Debian also enables (JBIG, LZMA, zstd, LERC) are left out.
  cmake_lib tiff "$1" -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
    -Dzlib=ON -Djpeg=ON -Dold-jpeg=ON -Djbig=OFF -Dlzma=OFF -Dzstd=OFF -Dlerc=OFF -Dlibdeflate=OFF \
    -Dwebp=ON -Dpixarlog=ON -Dcxx=OFF
}

build_libde265() {
  cmake_lib libde265 "$1" -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF
}

build_dav1d() {
  meson_lib dav1d "$1" -Denable_tools=false -Denable_tests=false
}

build_libaom() {
  # AV1 encoding for libheif's AVIF writer: the encoder alone (libheif decodes AV1 through dav1d),
  # static, otherwise as Debian's build: multithreading, high bit depth and runtime CPU detection
  # on. Its x86 assembly through nasm (Debian's uses yasm: the same instructions). No examples,
  # tools, tests or docs; libyuv and WebM serve only those.
  cmake_lib libaom "$1" -DCONFIG_AV1_DECODER=0 -DCONFIG_AV1_ENCODER=1 -DCONFIG_MULTITHREAD=1 \
    -DAOM_TARGET_CPU=x86_64 -DENABLE_NASM=ON -DENABLE_EXAMPLES=0 -DENABLE_TESTS=0 -DENABLE_TESTDATA=0 \
    -DENABLE_TOOLS=0 -DENABLE_DOCS=0 -DCONFIG_LIBYUV=0 -DCONFIG_WEBM_IO=0 -DGIT_EXECUTABLE=/nonexistent
}

build_libimagequant() {
  local src=$1 log=$prefix/build/libimagequant
  # Palette quantisation for the PNG writer: its own configure and Makefile, with Debian's choices,
  # SSE and OpenMP (which also decides, by the number of threads, whether speeds 6 and 7 use a
  # dither map); CFLAGS set, as Debian's are, so the library's own defaults (-funroll-loops …) are
  # not added. Only the static library: its .pc file then names OpenMP's runtime for the link.
  make -C "$src" distclean >/dev/null 2>&1 || true
  step configure "$log.configure.log" env -C "$src" "${cross_env[@]}" CFLAGS=-O2 ./configure \
    --prefix="$prefix" --enable-sse --with-openmp
  step build "$log.build.log" env "${cross_env[@]}" make -C "$src" -j "$jobs" static imagequant.pc
  step install "$log.install.log" install_libimagequant "$src"
}
install_libimagequant() {
  install -m 644 "$1/libimagequant.a" "$prefix/lib/" &&
    install -m 644 "$1/libimagequant.h" "$prefix/include/" &&
    sed '/^Libs:/a Libs.private: -lgomp -lpthread' "$1/imagequant.pc" >"$prefix/lib/pkgconfig/imagequant.pc"
}

build_libheif() {
  # Decoding HEVC through libde265 and AV1 through dav1d, encoding AV1 through libaom (the AVIF
  # writer); no other encoders, no plugin loading.
  cmake_lib libheif "$1" -DWITH_LIBDE265=ON -DWITH_DAV1D=ON -DWITH_X265=OFF -DWITH_AOM_DECODER=OFF \
    -DWITH_AOM_ENCODER=ON -DWITH_RAV1E=OFF -DWITH_SvtEnc=OFF -DWITH_EXAMPLES=OFF \
    -DWITH_GDK_PIXBUF=OFF -DENABLE_PLUGIN_LOADING=OFF -DBUILD_TESTING=OFF
}

build_freetype() {
  # For text marks: the prefix's zlib and libpng (PNG colour glyphs); no bzip2, Brotli or HarfBuzz
  # (the auto-hinter's use of it), so nothing outside the prefix is looked for. Installs freetype2.pc.
  cmake_lib freetype "$1" -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON
}

build_harfbuzz() {
  # Shaping for text marks over the prefix's FreeType; no GLib, ICU, cairo, graphite or fontconfig
  # (its own Unicode tables serve). Installs harfbuzz.pc.
  meson_lib harfbuzz "$1" -Dfreetype=enabled -Dglib=disabled -Dgobject=disabled -Dcairo=disabled \
    -Dchafa=disabled -Dicu=disabled -Dgraphite2=disabled -Dtests=disabled -Dintrospection=disabled \
    -Ddocs=disabled -Dbenchmark=disabled
}

# The prefix's libraries: name, the -dev package the native build links (whose source revision is
# built), recipe revision, Debian source package (whose copyright file goes with the programs).
# Both modes build from this one list; --no-qt leaves qtbase out.
libraries=(
  "zlib zlib1g-dev 1 zlib"
  "libpng libpng-dev 1 libpng1.6"
  "libjpeg libjpeg62-turbo-dev 1 libjpeg-turbo"
  "lcms2 liblcms2-dev 1 lcms2"
  "googletest libgtest-dev 1 googletest"
  "qtbase qt6-base-dev 1 qt6-base"
  "libwebp libwebp-dev 1 libwebp"
  "tiff libtiff-dev 1 tiff"
  "libde265 libde265-dev 1 libde265"
  "dav1d libdav1d-dev 1 dav1d"
  "libaom libaom-dev 1 aom"
  "libheif libheif-dev 2 libheif"
  "libimagequant libimagequant-dev 1 libimagequant"
  "freetype libfreetype-dev 1 freetype"
  "harfbuzz libharfbuzz-dev 1 harfbuzz"
)
prefix_start=$SECONDS
# The terms of what the programs carry inside them (every library is linked statically): Debian's
# copyright file of each source package, and of MinGW-w64's and GCC's runtime. GoogleTest's stays
# out: only the tests link it.
mkdir -p "$prefix/share/licenses"
for entry in "${libraries[@]}"; do
  read -r name dev revision package <<<"$entry"
  [ $with_qt -eq 0 ] && [ "$name" = qtbase ] && continue
  # Package lists older than the archive may name revisions it has since replaced: fresh ones say
  # what it holds now.
  if ! use_source "$dev" "$package"; then
    [ $apt_updated -eq 0 ] || exit 1
    say "updating the package lists and trying again"
    "${apt_get[@]}" update -qq
    apt_updated=1
    use_source "$dev" "$package" || exit 1
  fi
  build_library "$name" "$package" "$version" "$revision" "$dev" "$src"
  [ "$name" = googletest ] && continue
  cp "$src/debian/copyright" "$prefix/share/licenses/$package.txt"
done
cp /usr/share/doc/mingw-w64-common/copyright "$prefix/share/licenses/mingw-w64.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$prefix/share/licenses/gcc-runtime.txt"
if [ -n "$prefix_lock" ]; then
  flock -u "$prefix_lock"
  exec {prefix_lock}>&-
fi
say "prefix $prefix ready ($((SECONDS - prefix_start)) s)"
[ $prefix_only -eq 1 ] && exit 0

# --- 3. Velquo, built and tested under wine ------------------------------------------------------
if [ $with_qt -eq 1 ]; then
  build=$repo/build-windows
  options=(-DVELQUO_WINDOW=ON -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
  command=$build/velquo.com
else
  build=$repo/build-windows-engine
  options=(-DVELQUO_WINDOW=OFF)
  command=$build/velquo.exe  # without the window, velquo.exe is the command line itself
fi
mkdir -p "$build"
# wine's own folder inside the build folder, so nothing of the user's own wine setup is touched; no
# Mono or Gecko installer is asked for. Its first start in a fresh folder is slow and talkative:
# it is made once here, quietly, and one wine server is kept for the run, so each of the many
# test programs below starts in a moment.
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
# (A server that already serves this folder is used as it is: it takes no new lifetime.)
wineserver --persistent 2>/dev/null || true
trap 'wineserver --kill 2>/dev/null || true' EXIT
# wine's own services start with the first program and live as long as the server; started by a
# test, they would hold its output pipe open and ctest would wait for it to the timeout. So they
# are started here, with nothing of the tests open (and the folder made, when it is new).
wineboot --init >"$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log" >&2; exit 1; }
cmake -G Ninja -S "$repo" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVELQUO_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release "${options[@]}" >"$build/configure.log" || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" >"$build/build.log" || { grep -v '^\[[0-9]*/[0-9]*\] ' "$build/build.log" >&2; exit 1; }
say "built $(grep -c '^\[[0-9]*/[0-9]*\] ' "$build/build.log") steps; running the tests under wine"
tests_failed=0
# One test a core by default. Twice as many is faster (a test under wine mostly waits on the wine
# server, on process starts and on syncs), but in one run of several a velquo.exe the tests start
# did not run at all; until that is understood, CI keeps the pace it has never failed at.
test_jobs=${VELQUO_WINDOWS_TEST_JOBS:-$jobs}
rm -f "$build/ctest.xml" "$build/ctest-rerun.log"
ctest --test-dir "$build" -j "$test_jobs" --output-on-failure --timeout 900 --output-junit "$build/ctest.xml" \
  >"$build/ctest.log" 2>&1 || tests_failed=1
# Rarely (one test of some thousands) a test program under wine does not start: it ends at once, in
# 0.01 s, with no output at all, before any of its code can have run; the same test then passes.
# When every failed test is such a one, they get one more run, and are named. A test that ran and
# failed is a failure: no second run.
if [ $tests_failed -eq 1 ] && [ -f "$build/ctest.xml" ]; then
  # Each failed test, "silent NAME" or "ran NAME", by its output in ctest's JUnit file.
  failed=$(awk '/<testcase / { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name); failed = /status="fail"/ }
                failed && /<system-out>/ { print (/<system-out><\/system-out>/ ? "silent " : "ran ") name; failed = 0 }' \
           "$build/ctest.xml")
  if [ -n "$failed" ] && ! grep -q '^ran ' <<<"$failed"; then
    say "these test programs did not start under wine (no output at all); they get one more run:"
    sed 's/^silent /  /' <<<"$failed" >&2
    if ctest --test-dir "$build" --rerun-failed --output-on-failure --timeout 900 >"$build/ctest-rerun.log" 2>&1; then
      say "they passed on their second run (the first run's output is in $build/ctest.log)"
      tests_failed=0
    fi
  fi
fi
# The summary, and on a failure every failing test's name and output (the passed and skipped ones'
# lines left out; the whole log stays in the build folder).
if [ $tests_failed -eq 0 ]; then
  # (No pipe into head here: with pipefail, the writer's SIGPIPE would fail a passing run.)
  awk '/tests passed, |Total Test time/ { print } / \(Skipped\)$/ { skipped++ }
       END { if (skipped) print skipped " of them skipped, each with its reason in the log" }' "$build/ctest.log" >&2
  [ ! -f "$build/ctest-rerun.log" ] || grep -E 'tests passed, ' "$build/ctest-rerun.log" >&2 || true
else
  grep -Ev '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*( Passed | Skipped| Not Run)' "$build/ctest.log" >&2
  [ ! -f "$build/ctest-rerun.log" ] || { say "their second run:"; grep -Ev '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*( Passed | Skipped| Not Run)' "$build/ctest-rerun.log" >&2; }
fi

# The same commands through the Linux build (the command line alone, no window needed) and the
# Windows one must give the same bytes. VELQUO_LINUX_VELQUO names a Linux build's velquo already
# made (./test.sh passes its own, whose commands are this same command line); otherwise one is
# built here, configured without the prefix's pkg-config files, or it would link the Windows archives.
linux_velquo=${VELQUO_LINUX_VELQUO:-}
if [ -z "$linux_velquo" ]; then
  linux=$build/linux
  env -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH cmake -S "$repo" -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELQUO_WINDOW=OFF -DVELQUO_TESTS=OFF >/dev/null
  cmake --build "$linux" -j "$jobs" --target velquo >/dev/null
  linux_velquo=$linux/velquo
fi
"$repo/scripts/windows-compare.sh" "$linux_velquo" "$command" || tests_failed=1

if [ $with_qt -eq 0 ]; then
  say "done in $((SECONDS - prefix_start)) s: $command"
  if [ $tests_failed -ne 0 ]; then
    say "some checks failed (the tests' log: $build/ctest.log)"
    exit 1
  fi
  exit 0
fi

# --- 4. The installer -----------------------------------------------------------------------------
version=$(sed -n 's/^project(Velquo VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
stage=$build/stage
rm -rf "$stage" && mkdir -p "$stage/licenses"
$host-strip -o "$stage/velquo.exe" "$build/velquo.exe"
$host-strip -o "$stage/velquo.com" "$build/velquo.com"
cp "$build/windows/velquo.ico" "$stage/"
sed 's/$/\r/' "$repo/LICENSE" >"$stage/LICENSE.txt"
for file in "$prefix/share/licenses"/*.txt; do sed 's/$/\r/' "$file" >"$stage/licenses/$(basename "$file")"; done
setup=$build/velquo-$version-win64-setup.exe
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUT="$setup" "$repo/cmake/windows/Installer.nsi"
"$repo/scripts/windows-install-check.sh" "$setup" || tests_failed=1
say "done in $((SECONDS - prefix_start)) s: $build/velquo.exe, $build/velquo.com, $setup"
if [ $tests_failed -ne 0 ]; then
  say "some checks failed (the tests' log: $build/ctest.log)"
  exit 1
fi
