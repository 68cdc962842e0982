#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits non-zero on any failure.
# Says how long each stage took, and the whole, at the end.
set -euo pipefail
cd "$(dirname "$0")"

times=()
# stage NAME COMMAND...: runs one stage and keeps its time for the summary.
stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  times+=("$name $((SECONDS - start)) s")
}

# The fuzz run and the Windows stage share nothing, and each leaves a core idle for long stretches
# (the fuzzers run one at a time; the tests under wine wait on wine's server): side by side, each
# fills the other's waits. The fuzz run's lines are kept until the Windows stage ends.
fuzz_beside_windows() {
  local fuzz_log=build/extra-checks.log fuzz fuzz_status=0 windows_status=0
  scripts/extra-checks.sh >"$fuzz_log" 2>&1 &
  fuzz=$!
  # Windows: the engine, the command line and their tests cross-built with MinGW (against a prefix
  # of libraries built once per machine and reused) and run under wine, and the outputs compared
  # with those of the Linux velquo built above, whose commands are the same command line.
  local start=$SECONDS
  VELQUO_LINUX_VELQUO=$PWD/build/velquo scripts/windows-build.sh --no-qt || windows_status=$?
  times+=("windows $((SECONDS - start)) s (of the next)")
  wait "$fuzz" || fuzz_status=$?
  cat "$fuzz_log" >&2
  [ "$fuzz_status" -eq 0 ] && [ "$windows_status" -eq 0 ]
}

# Printed on a failure too, to show where the run's time went.
trap 'printf "test.sh: %s\n" "${times[@]}" "all $SECONDS s" >&2' EXIT
stage install scripts/install-deps.sh
stage build scripts/build.sh
stage tests env QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)"
stage asan-ubsan scripts/sanitize-checks.sh
stage tsan scripts/thread-checks.sh
stage "fuzz+windows" fuzz_beside_windows
