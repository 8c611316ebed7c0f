#!/usr/bin/env bash
# Stock benchmarks over a generated crib of full size (20 000 tools, 2 000 employees, 300 000 movement
# lines, 150 000 custody lines, seed 1). The crib is built once with make-crib-db and kept in the cache
# folder (a few minutes); TOOLCRIB_STOCK_DB names another file to use instead. Every *Bench program gets
# the file's path and prints its RATIO and TIME lines.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${TOOLCRIB_BENCH_BUILD:-$root/build-bench}"
db="${TOOLCRIB_STOCK_DB:-${XDG_CACHE_HOME:-$HOME/.cache}/toolcrib-bench/crib-s1.db}"
if [ ! -f "$db" ]; then
  mkdir -p "$(dirname "$db")"
  rm -f "$db.part"
  "$build/bench/generator/make-crib-db" --seed 1 --database "$db.part" --check
  mv "$db.part" "$db"
fi
for program in "$build"/bench/stock/*Bench; do
  "$program" "$db" "$@"
done
