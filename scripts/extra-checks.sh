#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and gives each a short run from its seeds
# (fuzz/corpus/<kind>, plus the shared JPEG fixtures when they are beside the checkout).
# Skips with a message when clang is missing. Exits non-zero when a target finds a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
  echo "extra-checks: clang is not installed; skipping the fuzz smoke run" >&2
  exit 0
fi

build_dir=build-fuzz
seconds=${VELQUO_FUZZ_SECONDS:-20}
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELQUO_FUZZ=ON -DVELQUO_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target fuzz_exif_scan fuzz_exif_block

shared_jpegs=../shared/fixtures/exif
for kind in scan block; do
  work="$build_dir/corpus-$kind"  # new inputs land here, not in the seeds
  rm -rf "$work"
  mkdir -p "$work"
  seeds=(fuzz/corpus/"$kind")
  if [ "$kind" = scan ] && [ -d "$shared_jpegs" ]; then seeds+=("$shared_jpegs"); fi
  echo "extra-checks: fuzz_exif_$kind for ${seconds}s" >&2
  "$build_dir/fuzz/fuzz_exif_$kind" -max_total_time="$seconds" -max_len=70000 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build_dir/" -print_final_stats=1 "$work" "${seeds[@]}" 2>"$build_dir/fuzz_exif_$kind.log" || {
    tail -n 40 "$build_dir/fuzz_exif_$kind.log" >&2
    echo "extra-checks: fuzz_exif_$kind found a fault; the input is in $build_dir/" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$build_dir/fuzz_exif_$kind.log" >&2 || true
done
echo "extra-checks: fuzz smoke run passed" >&2
