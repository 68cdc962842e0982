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
# Another install on the machine holds dpkg's lock: wait for it rather than fail.
apt_get=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1800)
apt_updated=0
# Source packages come from Debian's main archive (deb-src), the same release as the binaries.
deb_src=/etc/apt/sources.list.d/velquo-deb-src.sources
if [ ! -f "$deb_src" ]; then
  say "enabling Debian source packages in $deb_src"
  "${sudo_cmd[@]}" tee "$deb_src" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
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
# Each library is built once per pinned version and recipe revision; a stamp file records it.
# The versions are those of Debian 12 (bookworm), the release the native build uses, so both
# builds link the same libjpeg-turbo and Little CMS and write the same bytes.
mkdir -p "$prefix"/{src,build,stamps,lib/pkgconfig,include,bin}
export VELQUO_WINDOWS_PREFIX=$prefix
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
cross_env=("CC=$host-gcc-posix" "CXX=$host-g++-posix" "AR=$host-gcc-ar-posix" "RANLIB=$host-gcc-ranlib-posix"
           "RC=$host-windres" "STRIP=$host-strip")

# fetch PACKAGE VERSION: unpacks Debian's source package (with its patches) and prints its folder.
fetch() {
  local pkg=$1 version=$2 dir=$prefix/src/$1_$2
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq --only-source "$pkg=$version" >"$dir.fetch.log" 2>&1) ||
      { cat "$dir.fetch.log" >&2; return 1; }
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

built() { [ -f "$prefix/stamps/$1" ]; }
stamp() { touch "$prefix/stamps/$1"; }

# cmake_lib NAME SOURCE_DIR [CMAKE OPTIONS...]: configures, builds and installs a CMake project.
# A build folder left by an interrupted run of the same recipe is built on, not started again
# (qtbase's build is an hour and more on two cores).
cmake_lib() {
  local name=$1 src=$2
  shift 2
  local recipe="$src $*"
  if [ "$(cat "$prefix/build/$name.recipe" 2>/dev/null)" != "$recipe" ]; then
    rm -rf "$prefix/build/$name"
    printf '%s' "$recipe" >"$prefix/build/$name.recipe"
  fi
  cmake -G Ninja -S "$src" -B "$prefix/build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVELQUO_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$prefix/build/$name.configure.log"
  cmake --build "$prefix/build/$name" -j "$jobs" >"$prefix/build/$name.build.log"
  cmake --install "$prefix/build/$name" >"$prefix/build/$name.install.log"
}

build_library() {
  local name=$1 version=$2 revision=$3
  local tag=$name-$version-r$revision
  built "$tag" && return 0
  say "building $name $version"
  local start=$SECONDS
  "build_$name" "$version"
  stamp "$tag"
  say "built $name in $((SECONDS - start)) s"
}

build_zlib() {
  local src
  src=$(fetch zlib "$1")
  # Debian's zlib tarball leaves out win32/Makefile.gcc, so zlib's own configure is used: it knows
  # a mingw CHOST and, with --static, makes libz.a and zlib.pc and no DLL.
  (cd "$src" && make distclean >/dev/null 2>&1 || true
   env "${cross_env[@]}" CHOST=$host ./configure --static --prefix="$prefix" >/dev/null
   make -j "$jobs" libz.a >/dev/null && make install >/dev/null)
}

build_libpng() {
  local src
  src=$(fetch libpng1.6 "$1")
  cmake_lib libpng "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DSKIP_INSTALL_PROGRAMS=ON
}

build_libjpeg() {
  local src
  src=$(fetch libjpeg-turbo "$1")
  # The v62 interface (the default), as Debian's libjpeg62-turbo; SIMD through nasm as on Linux.
  cmake_lib libjpeg "$src" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DCMAKE_ASM_NASM_COMPILER=nasm -DWITH_SIMD=ON
}

build_lcms2() {
  local src
  src=$(fetch lcms2 "$1")
  # Little CMS 2.14 builds with autotools; its jpeg and tiff tools are not wanted.
  rm -rf "$prefix/build/lcms2" && mkdir -p "$prefix/build/lcms2"
  (cd "$prefix/build/lcms2" &&
   env "${cross_env[@]}" "$src/configure" --host=$host --prefix="$prefix" --disable-shared \
     --enable-static --without-jpeg --without-tiff --without-zlib >configure.log &&
   make -j "$jobs" -C src install >build.log && make -C include install >>build.log &&
   make install-pkgconfigDATA >>build.log)
}

build_googletest() {
  local src
  src=$(fetch googletest "$1")
  cmake_lib googletest "$src" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

build_qtbase() {
  local src
  src=$(fetch qt6-base "$1")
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
  cmake_lib qtbase "$src" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_freetype=OFF -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF \
    -DFEATURE_gif=OFF -DFEATURE_zstd=OFF -DFEATURE_tabletevent=OFF -DFEATURE_directwrite3=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_system_zlib=ON -DFEATURE_system_png=ON -DFEATURE_testlib=ON -DFEATURE_widgets=ON
}

build_libwebp() {
  local src
  src=$(fetch libwebp "$1")
  cmake_lib libwebp "$src" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=ON
}

build_tiff() {
  local src
  src=$(fetch tiff "$1")
  # Deflate and JPEG compression (the prefix's zlib and libjpeg), LZW and PackBits built in;
  # the rarer codecs Debian also enables (JBIG, LZMA, zstd, LERC) are left out.
  cmake_lib tiff "$src" -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
    -Dzlib=ON -Djpeg=ON -Dold-jpeg=ON -Djbig=OFF -Dlzma=OFF -Dzstd=OFF -Dlerc=OFF -Dlibdeflate=OFF \
    -Dwebp=ON -Dpixarlog=ON -Dcxx=OFF
}

build_libde265() {
  local src
  src=$(fetch libde265 "$1")
  cmake_lib libde265 "$src" -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF
}

# meson_lib NAME SOURCE_DIR [MESON OPTIONS...]: configures, builds and installs a meson project,
# static, with the prefix's pkg-config files and no fallback to downloaded subprojects.
meson_lib() {
  local name=$1 src=$2
  shift 2
  local cross=$prefix/build/meson-cross.txt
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
  rm -rf "$prefix/build/$name"
  meson setup "$prefix/build/$name" "$src" --cross-file "$cross" --prefix "$prefix" --libdir lib \
    --buildtype release --default-library static --wrap-mode nofallback "$@" \
    >"$prefix/build/$name.configure.log"
  ninja -C "$prefix/build/$name" -j "$jobs" install >"$prefix/build/$name.build.log"
}

build_dav1d() {
  local src
  src=$(fetch dav1d "$1")
  meson_lib dav1d "$src" -Denable_tools=false -Denable_tests=false
}

build_libheif() {
  local src
  src=$(fetch libheif "$1")
  # Decoding only: HEVC through libde265, AV1 through dav1d; no encoders, no plugin loading.
  cmake_lib libheif "$src" -DWITH_LIBDE265=ON -DWITH_DAV1D=ON -DWITH_X265=OFF -DWITH_AOM_DECODER=OFF \
    -DWITH_AOM_ENCODER=OFF -DWITH_RAV1E=OFF -DWITH_SvtEnc=OFF -DWITH_EXAMPLES=OFF \
    -DWITH_GDK_PIXBUF=OFF -DENABLE_PLUGIN_LOADING=OFF -DBUILD_TESTING=OFF
}

build_freetype() {
  local src
  src=$(fetch freetype "$1")
  # For text marks: the prefix's zlib and libpng (PNG colour glyphs); no bzip2, Brotli or HarfBuzz
  # (the auto-hinter's use of it), so nothing outside the prefix is looked for. Installs freetype2.pc.
  cmake_lib freetype "$src" -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON
}

build_harfbuzz() {
  local src
  src=$(fetch harfbuzz "$1")
  # Shaping for text marks over the prefix's FreeType; no GLib, ICU, cairo, graphite or fontconfig
  # (its own Unicode tables serve). Installs harfbuzz.pc.
  meson_lib harfbuzz "$src" -Dfreetype=enabled -Dglib=disabled -Dgobject=disabled -Dcairo=disabled \
    -Dchafa=disabled -Dicu=disabled -Dgraphite2=disabled -Dtests=disabled -Dintrospection=disabled \
    -Ddocs=disabled -Dbenchmark=disabled
}

# The prefix's libraries: name, Debian version, recipe revision, Debian source package (whose
# copyright file goes with the programs). Both modes build from this one list; --no-qt leaves
# qtbase out.
libraries=(
  "zlib 1:1.2.13.dfsg-1 1 zlib"
  "libpng 1.6.39-2+deb12u5 1 libpng1.6"
  "libjpeg 1:2.1.5-2 1 libjpeg-turbo"
  "lcms2 2.14-2+deb12u1 1 lcms2"
  "googletest 1.12.1-0.2 1 googletest"
  "qtbase 6.4.2+dfsg-10 1 qt6-base"
  "libwebp 1.2.4-0.2+deb12u1 1 libwebp"
  "tiff 4.5.0-6+deb12u4 1 tiff"
  "libde265 1.0.11-1+deb12u2 1 libde265"
  "dav1d 1.0.0-2+deb12u1 1 dav1d"
  "libheif 1.15.1-1+deb12u1 1 libheif"
  "freetype 2.12.1+dfsg-5+deb12u4 1 freetype"
  "harfbuzz 6.0.0+dfsg-3 1 harfbuzz"
)
prefix_start=$SECONDS
# The terms of what the programs carry inside them (every library is linked statically): Debian's
# copyright file of each source package, and of MinGW-w64's and GCC's runtime. GoogleTest's stays
# out: only the tests link it.
mkdir -p "$prefix/share/licenses"
for entry in "${libraries[@]}"; do
  read -r name version revision package <<<"$entry"
  [ $with_qt -eq 0 ] && [ "$name" = qtbase ] && continue
  build_library "$name" "$version" "$revision"
  [ "$name" = googletest ] && continue
  src=$(fetch "$package" "$version")
  cp "$src/debian/copyright" "$prefix/share/licenses/$package.txt"
done
cp /usr/share/doc/mingw-w64-common/copyright "$prefix/share/licenses/mingw-w64.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$prefix/share/licenses/gcc-runtime.txt"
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
ctest --test-dir "$build" -j "$test_jobs" --output-on-failure --timeout 900 >"$build/ctest.log" 2>&1 ||
  tests_failed=1
# Rarely (one test of some thousands) a test program under wine ends at once, in 0.01 s, with no
# output at all, before any of its code can have run; the same test then passes. Failed tests get
# one more run each, and those that pass it are named: a real failure fails both.
rm -f "$build/ctest-rerun.log"
if [ $tests_failed -eq 1 ] &&
  ctest --test-dir "$build" --rerun-failed --output-on-failure --timeout 900 >"$build/ctest-rerun.log" 2>&1; then
  say "failed once and passed when run again (the first run's output is in $build/ctest.log):"
  sed -n '/The following tests FAILED:/,/Errors while running/p' "$build/ctest.log" | grep -E '^\s+[0-9]+ - ' >&2 || true
  tests_failed=0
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
