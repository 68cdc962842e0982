#!/usr/bin/env bash
# Cross-builds Velquo for 64-bit Windows on Debian and tests it under wine:
#   1. installs the tools (MinGW-w64 with posix threads, nasm, wine, ninja, NSIS, Qt's host tools);
#   2. builds the libraries and a static Qt from Debian's source packages into a prefix kept outside
#      the work tree (first run about 75 minutes on 2 cores, later runs reuse it);
#   3. cross-builds Velquo with cmake/windows/MingwToolchain.cmake and runs its tests under wine;
#   4. makes the installer build-windows/velquo-VERSION-win64-setup.exe.
# Usage: scripts/windows-build.sh [--prefix-only]
# Environment: VELQUO_WINDOWS_PREFIX (default ${XDG_CACHE_HOME:-$HOME/.cache}/velquo-windows),
#              VELQUO_WINDOWS_JOBS (default: the number of cores).
# Not part of ./test.sh: its first run is longer than CI allows.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

prefix=${VELQUO_WINDOWS_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/velquo-windows}
jobs=${VELQUO_WINDOWS_JOBS:-$(nproc)}
host=x86_64-w64-mingw32
toolchain=$repo/cmake/windows/MingwToolchain.cmake
prefix_only=0
[ "${1:-}" = --prefix-only ] && prefix_only=1

say() { printf 'windows-build: %s\n' "$*" >&2; }

# --- 1. Tools -----------------------------------------------------------------------------------
tools=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix nasm ninja-build cmake meson pkg-config
  dpkg-dev nsis wine wine64 qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  # the window under wine on a virtual display, in Chinese, for the screenshots
  xvfb fonts-arphic-uming x11-utils xdotool imagemagick locales
)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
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
  "${sudo_cmd[@]}" apt-get update -qq
fi
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -Eq 'install ok (installed|triggers-pending|triggers-awaited)' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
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
    (cd "$dir" && apt-get source -qq --only-source "$pkg=$version" >&2)
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

built() { [ -f "$prefix/stamps/$1" ]; }
stamp() { touch "$prefix/stamps/$1"; }

# cmake_lib NAME SOURCE_DIR [CMAKE OPTIONS...]: configures, builds and installs a CMake project.
cmake_lib() {
  local name=$1 src=$2
  shift 2
  rm -rf "$prefix/build/$name"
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

build_dav1d() {
  local src
  src=$(fetch dav1d "$1")
  local cross=$prefix/build/meson-cross.txt
  cat >"$cross" <<EOF
[binaries]
c = '$host-gcc-posix'
ar = '$host-gcc-ar-posix'
strip = '$host-strip'
windres = '$host-windres'
exe_wrapper = 'wine'
[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
  rm -rf "$prefix/build/dav1d"
  meson setup "$prefix/build/dav1d" "$src" --cross-file "$cross" --prefix "$prefix" --libdir lib \
    --buildtype release --default-library static -Denable_tools=false -Denable_tests=false \
    >"$prefix/build/dav1d.configure.log"
  ninja -C "$prefix/build/dav1d" -j "$jobs" install >"$prefix/build/dav1d.build.log"
}

build_libheif() {
  local src
  src=$(fetch libheif "$1")
  # Decoding only: HEVC through libde265, AV1 through dav1d; no encoders, no plugin loading.
  cmake_lib libheif "$src" -DWITH_LIBDE265=ON -DWITH_DAV1D=ON -DWITH_X265=OFF -DWITH_AOM_DECODER=OFF \
    -DWITH_AOM_ENCODER=OFF -DWITH_RAV1E=OFF -DWITH_SvtEnc=OFF -DWITH_EXAMPLES=OFF \
    -DWITH_GDK_PIXBUF=OFF -DENABLE_PLUGIN_LOADING=OFF -DBUILD_TESTING=OFF
}

prefix_start=$SECONDS
build_library zlib 1:1.2.13.dfsg-1 1
build_library libpng 1.6.39-2+deb12u5 1
build_library libjpeg 1:2.1.5-2 1
build_library lcms2 2.14-2+deb12u1 1
build_library googletest 1.12.1-0.2 1
build_library qtbase 6.4.2+dfsg-10 1
build_library libwebp 1.2.4-0.2+deb12u1 1
build_library tiff 4.5.0-6+deb12u4 1
build_library libde265 1.0.11-1+deb12u2 1
build_library dav1d 1.0.0-2+deb12u1 1
build_library libheif 1.15.1-1+deb12u1 1
# The terms of what the programs carry inside them (every library is linked statically): Debian's
# copyright file of each source package, and of MinGW-w64's and GCC's runtime.
mkdir -p "$prefix/share/licenses"
for pkg in zlib libpng1.6 libjpeg-turbo lcms2 qt6-base libheif libde265 dav1d libwebp tiff; do
  src=$(find "$prefix/src" -mindepth 2 -maxdepth 2 -type d -path "$prefix/src/${pkg}_*" | head -n 1)
  cp "$src/debian/copyright" "$prefix/share/licenses/$pkg.txt"
done
cp /usr/share/doc/mingw-w64-common/copyright "$prefix/share/licenses/mingw-w64.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$prefix/share/licenses/gcc-runtime.txt"
say "prefix $prefix ready ($((SECONDS - prefix_start)) s)"
[ $prefix_only -eq 1 ] && exit 0

# --- 3. Velquo, built and tested under wine ------------------------------------------------------
# wine's own folder, in the cache too; no Mono or Gecko installer is asked for.
export WINEPREFIX=$prefix/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1
build=$repo/build-windows
cmake -G Ninja -S "$repo" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVELQUO_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  >"$build.configure.log" || { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs"
say "running the tests under wine"
tests_failed=0
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 900 >"$build/ctest.log" 2>&1 || tests_failed=1
tail -n 40 "$build/ctest.log" >&2

# The same commands through the Linux build (the command line alone, no window needed) and the
# Windows one must give the same bytes.
# Its configure must not see the prefix's pkg-config files, or it links the Windows archives.
linux=$build/linux
env -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH cmake -S "$repo" -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELQUO_WINDOW=OFF -DVELQUO_TESTS=OFF >/dev/null
cmake --build "$linux" -j "$jobs" --target velquo >/dev/null
"$repo/scripts/windows-compare.sh" "$linux/velquo" "$build/velquo.com" || tests_failed=1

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
