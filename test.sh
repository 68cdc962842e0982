#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
scripts/sanitize-checks.sh
scripts/thread-checks.sh
if [ -x scripts/extra-checks.sh ]; then
  scripts/extra-checks.sh
fi
# Windows: the engine, the command line and their tests cross-built with MinGW (against a prefix
# of libraries built once per machine and reused) and run under wine, and the outputs compared
# with those of the Linux velquo built above, whose commands are the same command line.
VELQUO_LINUX_VELQUO=$PWD/build/velquo scripts/windows-build.sh --no-qt
