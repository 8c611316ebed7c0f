#!/usr/bin/env bash
# bench/png/run.sh: our PNG decoder against libpng on six generated files (photo, RGBA with alpha,
# palette, 16-bit, interlaced, screenshot), then the same files through --check.
# Prints "RATIO png:<file> <ours ÷ libpng>" per file (goal: at most 1.0), TIME and MEMORY lines.
# Extra PNG files to measure may be given as arguments.
set -euo pipefail
build="${TOOLCRIB_BENCH_BUILD:?run through bench/run.sh, which builds the benchmarks}"
samples="$build/bench/png/samples"
if [ ! -f "$samples/screenshot-2560x1440-rgb.png" ]; then
  "$build/bench/png/png_bench_samples" "$samples"
fi
files=("$samples"/*.png "$@")
"$build/bench/png/png_decode_bench" "${files[@]}"
"$build/bench/png/png_decode_bench" --check "${files[@]}"
