#!/usr/bin/env bash
# Builds the engine tests (and the velquo binary the command-line tests run) with AddressSanitizer
# and UndefinedBehaviorSanitizer in build-asan/ and runs each once, split into shards that share
# the cores (scripts/run-shards.sh). The window's tests (tests/app) stay with the plain build: they
# test the window, not the engine.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-asan
# clang, as for the other sanitizer builds: it builds these in half the time GCC takes.
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUO_SANITIZE=ON >/dev/null
available=$(cmake --build "$build_dir" --target help)
targets=()
for t in test_text test_files test_imaging test_plain_averaging test_compress test_exif test_watermark test_lists test_report test_cli; do
  if grep -q "^\.\.\. $t\$" <<<"$available"; then targets+=("$t"); fi  # a folder may have no tests yet
done
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
# Leaks inside system libraries (not Velquo's) that the replayed fuzz inputs reach; each is named there.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan-suppressions.txt"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for t in "${targets[@]}"; do
  echo "sanitize-checks: $t" >&2
  scripts/run-shards.sh "$build_dir/$t.log" "$build_dir/tests/$t" --gtest_brief=1 || failed+=("$t")
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "sanitize-checks: failed under the sanitizers: ${failed[*]} (logs in $build_dir/)" >&2
  exit 1
fi
echo "sanitize-checks: every engine test passed under ASan and UBSan" >&2
