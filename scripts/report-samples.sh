#!/usr/bin/env bash
# scripts/report-samples.sh DIR: prints every report kind to DIR as PDF files and their pages as PNG
# pictures (pdftoppm), from a small demo crib that the library's own services generate
# (bench/generator: tools, employees, entries and exits, custody documents and returns with write-offs),
# plus three pictures and a company logo. Look at DIR/*.png to see what a store keeper would print.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: scripts/report-samples.sh DIR}
build="${TOOLCRIB_SAMPLES_BUILD:-$root/build-samples}"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLCRIB_BUILD_TESTS=OFF \
      -DTOOLCRIB_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target report-samples
mkdir -p "$out"
rm -f "$out"/*.pdf "$out"/*.png
QT_QPA_PLATFORM=offscreen "$build/bench/reports/report-samples" "$out"
for pdf in "$out"/*.pdf; do
  pdftoppm -png -r 80 "$pdf" "${pdf%.pdf}"
done
echo "Samples in $out: $(ls "$out"/*.pdf | wc -l) PDF files, $(ls "$out"/*.png | wc -l) PNG pages"
