#!/usr/bin/env bash
# Builds the Debian package from this checkout into build-package/ with one command, then checks
# it: lintian, its control fields, and the installed `velquo --version` in a throw-away root.
# VELQUO_PACKAGE_DIR sets the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build_dir=${VELQUO_PACKAGE_DIR:-build-package}

# Debian's hardening flags (fortify, stack protector, relro, bindnow), as a Debian build uses them.
# Passed on every configure, so a build folder made before takes them too.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVELQUO_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$CFLAGS $CPPFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS $CPPFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target velquo velquo-dist
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build_dir"/velquo_*.deb | head -n 1)
echo "package: $deb"
dpkg-deb -I "$deb"

echo "lintian:"
lintian --info "$deb"  # fails on an error; warnings are shown

# Unpack into a throw-away dpkg root (its dependencies are the host's) and run the program there.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# --force-depends: the empty root holds none of the dependencies, which dpkg would otherwise list.
dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb" >/dev/null 2>&1 ||
  dpkg --root="$root" --force-depends --force-not-root --log=/dev/null -i "$deb"
echo "installed into a throw-away root: $("$root/usr/bin/velquo" --version)"
