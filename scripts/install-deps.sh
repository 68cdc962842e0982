#!/usr/bin/env bash
# The one list of Debian packages Velquo needs to build, run and test.
# Installs only what is missing, so a second run costs a few dpkg look-ups.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config qt6-base-dev libjpeg62-turbo-dev libpng-dev
  # tests and their oracles
  libgtest-dev libgmock-dev libjpeg-turbo-progs libimage-exiftool-perl python3-pil strace
  # fuzzing and sanitizers
  clang libclang-rt-14-dev
  # window at run time, and a display for window tests that want a real one
  fonts-wqy-zenhei xvfb
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
