#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits non-zero on any failure.
# Says how long each stage took, and the whole, at the end, and which stage failed.
set -euo pipefail
cd "$(dirname "$0")"

times=()
current=  # the stage that is running, and since when
stage_start=0
# stage NAME COMMAND...: runs one stage and keeps its time for the summary; a failing stage ends
# the run, named.
stage() {
  local name=$1 status=0
  shift
  current=$name stage_start=$SECONDS
  "$@" || status=$?
  times+=("$name $((SECONDS - stage_start)) s")
  if [ $status -ne 0 ]; then
    times+=("$name failed (exit status $status)")
    current=
    exit $status
  fi
  current=
}

# The fuzz run and the Windows stage share nothing, and each leaves a core idle for long stretches
# (the fuzzers run one at a time; the tests under wine wait on wine's server): side by side, each
# fills the other's waits. The fuzz run's lines are kept until the Windows stage ends. It runs in a
# process group of its own (setsid), so that a stop of ./test.sh stops it and all it started: a
# job started with & ignores Ctrl-C.
fuzz=
fuzz_beside_windows() {
  local fuzz_log=build/extra-checks.log fuzz_status=0 windows_status=0
  setsid scripts/extra-checks.sh >"$fuzz_log" 2>&1 &
  fuzz=$!
  # Windows: the engine, the command line and their tests cross-built with MinGW (against a prefix
  # of libraries built once per machine and reused) and run under wine, and the outputs compared
  # with those of the Linux velquo built above, whose commands are the same command line.
  local start=$SECONDS
  VELQUO_LINUX_VELQUO=$PWD/build/velquo scripts/windows-build.sh --no-qt || windows_status=$?
  times+=("windows $((SECONDS - start)) s (of the next)")
  wait "$fuzz" || fuzz_status=$?
  fuzz=
  cat "$fuzz_log" >&2
  [ "$windows_status" -eq 0 ] || times+=("the Windows stage failed (exit status $windows_status)")
  [ "$fuzz_status" -eq 0 ] || times+=("the fuzz run failed (exit status $fuzz_status; its lines above)")
  [ "$fuzz_status" -eq 0 ] && [ "$windows_status" -eq 0 ]
}

stop_fuzz() {
  [ -n "$fuzz" ] || return 0
  kill -TERM -- "-$fuzz" 2>/dev/null || true
  wait "$fuzz" 2>/dev/null || true
  fuzz=
}

# Printed on a failure and a stop too, to show where the run's time went and what failed.
summary() {
  local status=$?
  stop_fuzz
  [ -z "$current" ] || times+=("$current stopped after $((SECONDS - stage_start)) s")
  printf "test.sh: %s\n" "${times[@]}" "all $SECONDS s" >&2
  if [ $status -eq 0 ]; then echo "test.sh: every stage passed" >&2; fi
}
trap summary EXIT
# Ctrl-C reaches the stage in the foreground (its processes share the terminal) but not the fuzz
# run: stop_fuzz, through the exit, ends that one.
trap 'exit 130' INT
trap 'exit 143' TERM
stage install scripts/install-deps.sh
stage build scripts/build.sh
stage tests env QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)"
stage asan-ubsan scripts/sanitize-checks.sh
stage tsan scripts/thread-checks.sh
stage "fuzz+windows" fuzz_beside_windows
