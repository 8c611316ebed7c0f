#!/usr/bin/env bash
# scripts/fuzz-png.sh [png|inflate] [seconds]: fuzzes our PNG decoder (default) or our inflate with
# libFuzzer under the address and undefined-behaviour sanitizers, for 600 seconds unless told.
# Installs clang and its sanitizer runtimes when missing (never part of CI). Seeds: fuzz/png-seeds
# (small valid PNGs of every colour type and depth); the growing corpus and any crash files stay in
# the build folder ($TOOLCRIB_FUZZ_BUILD, default build-fuzz). Prints libFuzzer's summary at the end.
# The fuzzing build skips the chunk CRC and Adler-32 checks, so mutated files reach the code behind them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target="${1:-png}"
seconds="${2:-600}"
build="${TOOLCRIB_FUZZ_BUILD:-$root/build-fuzz}"

if ! dpkg -s clang libclang-rt-14-dev >/dev/null 2>&1; then
  apt-get update -qq
  apt-get install -y --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi

case "$target" in
  png) main="$root/fuzz/PngFuzzTarget.cpp" ;;
  inflate) main="$root/fuzz/InflateFuzzTarget.cpp" ;;
  *) echo "usage: $0 [png|inflate] [seconds]" >&2; exit 2 ;;
esac

mkdir -p "$build/corpus-$target" "$build/artifacts"
binary="$build/fuzz-$target"
decoder=(Checksums HuffmanTable Inflate ImageMessages PngChunks PngDecoder PngFilters PngPixels)
sources=("$main" "$root/src/library/ServiceError.cpp")
for name in "${decoder[@]}"; do sources+=("$root/src/images/$name.cpp"); done
# shellcheck disable=SC2046
clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -DFUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION \
  -I"$root/src/images" -I"$root/src/library" $(pkg-config --cflags Qt6Gui) \
  "${sources[@]}" $(pkg-config --libs Qt6Gui) -o "$binary"

cp -n "$root"/fuzz/png-seeds/*.png "$build/corpus-$target/" 2>/dev/null || true
cd "$build"
exec "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/$target-" "$build/corpus-$target"
