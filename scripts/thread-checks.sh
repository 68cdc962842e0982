#!/usr/bin/env bash
# Builds the thread-heavy tests with clang's ThreadSanitizer in build-tsan/ and runs each once:
# the batch and its workers (test_compress), the command line end to end (test_cli, through a
# velquo built the same way) and the window's jobs, closing it mid-batch included (app_JobsTest).
# One build of the engine serves all three, which keeps CI's time in bounds. Every target is built,
# the ones not run here too: this is the build that keeps the whole project building with clang.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-tsan
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUO_TSAN=ON >/dev/null
targets=(test_compress test_cli app_JobsTest)
cmake --build "$build_dir" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
# Qt is not built with the sanitizer: races it reports inside its own code are suppressed.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-suppressions.txt"
failed=()
for t in "${targets[@]}"; do
  echo "thread-checks: $t" >&2
  binary="$build_dir/tests/$t"
  [ -x "$binary" ] || binary="$build_dir/tests/app/$t"
  if ! timeout 1800 "$binary" >"$build_dir/$t.log" 2>&1; then
    tail -n 80 "$build_dir/$t.log" >&2
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "thread-checks: failed under ThreadSanitizer: ${failed[*]} (logs in $build_dir/)" >&2
  exit 1
fi
echo "thread-checks: the batch, command-line and window tests passed under ThreadSanitizer" >&2
