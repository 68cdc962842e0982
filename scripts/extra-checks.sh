#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and gives each a short run from its seeds
# (fuzz/corpus/<kind> and fuzz/regressions/<kind>, plus the shared JPEG fixtures for the section
# scan when they are beside the checkout). Skips with a message when clang is missing. Exits
# non-zero when a target finds a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang >/dev/null 2>&1 || ! command -v clang++ >/dev/null 2>&1; then
  echo "extra-checks: clang is not installed; skipping the fuzz smoke run" >&2
  exit 0
fi

build_dir=build-fuzz
seconds=${VELQUO_FUZZ_SECONDS:-15}
# target:corpus kind; the decoder target runs once per format so that each gets its share.
runs=(fuzz_exif_scan:scan fuzz_exif_block:block fuzz_decode:jpeg fuzz_decode:png fuzz_decode:bmp
  fuzz_scale:scale fuzz_icc_profile:icc fuzz_edition_tag:edition-tag fuzz_list_lines:list-lines
  fuzz_heif:heif fuzz_webp:webp fuzz_tiff:tiff)
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELQUO_FUZZ=ON -DVELQUO_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target fuzz_exif_scan fuzz_exif_block fuzz_decode fuzz_scale \
  fuzz_icc_profile fuzz_edition_tag fuzz_list_lines fuzz_heif fuzz_webp fuzz_tiff

# Leaks inside system libraries (not Velquo's) that the fuzzers reach; each is named there.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
shared_jpegs=../shared/fixtures/exif
system_profiles=/usr/share/color/icc  # Debian's profiles (colord-data, icc-profiles-free, libgs-common)
for run in "${runs[@]}"; do
  target=${run%%:*}
  kind=${run#*:}
  work="$build_dir/corpus-$kind"  # new inputs land here, not in the seeds
  rm -rf "$work"
  mkdir -p "$work"
  seeds=(fuzz/corpus/"$kind")
  if [ -d fuzz/regressions/"$kind" ]; then seeds+=(fuzz/regressions/"$kind"); fi
  if [ "$kind" = jpeg ] && [ -d fuzz/regressions/decode ]; then seeds+=(fuzz/regressions/decode); fi
  if [ "$kind" = scan ] && [ -d "$shared_jpegs" ]; then seeds+=("$shared_jpegs"); fi
  if [ "$kind" = icc ] && [ -d "$system_profiles" ]; then seeds+=("$system_profiles"); fi
  max_len=70000
  if [ "$kind" = icc ]; then max_len=600000; fi  # CMYK profiles run to hundreds of kilobytes
  log="$build_dir/$target-$kind.log"
  echo "extra-checks: $target on $kind for ${seconds}s" >&2
  "$build_dir/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2560 \
    -artifact_prefix="$build_dir/" -print_final_stats=1 "$work" "${seeds[@]}" 2>"$log" || {
    tail -n 40 "$log" >&2
    echo "extra-checks: $target found a fault; the input is in $build_dir/" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$log" >&2 || true
done
echo "extra-checks: fuzz smoke run passed" >&2
