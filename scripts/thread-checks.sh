#!/usr/bin/env bash
# Builds the thread-heavy tests with clang's ThreadSanitizer in build-tsan/ and runs each once:
# the batch and its workers (test_compress), the command line end to end (test_cli, through a
# velquo built the same way) and the window's jobs, closing it mid-batch included (app_JobsTest).
# One build of the engine serves all three, and only what they need is built, which keeps CI's
# time in bounds. The GoogleTest programs run split into shards that share the cores
# (scripts/run-shards.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-tsan
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUO_TSAN=ON >/dev/null
targets=(test_compress test_cli app_JobsTest)
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
# Qt is not built with the sanitizer: races it reports inside its own code are suppressed.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-suppressions.txt"
failed=()
for t in "${targets[@]}"; do
  echo "thread-checks: $t" >&2
  if [ -x "$build_dir/tests/$t" ]; then
    scripts/run-shards.sh "$build_dir/$t.log" "$build_dir/tests/$t" || failed+=("$t")
  elif ! timeout 1800 "$build_dir/tests/app/$t" >"$build_dir/$t.log" 2>&1; then  # Qt Test: no shards
    tail -n 80 "$build_dir/$t.log" >&2
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "thread-checks: failed under ThreadSanitizer: ${failed[*]} (logs in $build_dir/)" >&2
  exit 1
fi
echo "thread-checks: the batch, command-line and window tests passed under ThreadSanitizer" >&2
