#!/usr/bin/env bash
# bench/run.sh [name…]: builds the benchmarks in Release and runs them (all, or the named groups).
# Each prints its own output plus "RATIO <name> <ours ÷ reference>" and "TIME <name> <ms>" lines.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TOOLCRIB_BENCH_BUILD:-$root/build-bench}"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLCRIB_BUILD_TESTS=OFF \
      -DTOOLCRIB_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for dir in "$root"/bench/*/; do names+=("$(basename "$dir")"); done
fi
for name in "${names[@]}"; do
  runner="$root/bench/$name/run.sh"
  if [ -x "$runner" ]; then
    echo "== $name"
    TOOLCRIB_BENCH_BUILD="$build" "$runner"
  else
    echo "no benchmark group named $name" >&2
    exit 2
  fi
done
