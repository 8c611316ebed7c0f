#!/usr/bin/env bash
# The data generator as a benchmark group: builds a tenth-size crib (2 000 tools, 30 000 movement lines,
# 15 000 custody lines) in a temporary folder, checks every stock figure against the documents, and
# prints how long it took. The full-size crib of the stock benchmarks is built by bench/stock/run.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${TOOLCRIB_BENCH_BUILD:-$root/build-bench}"
dir=$(mktemp -d /tmp/toolcrib-generator.XXXXXX)
trap 'rm -rf "$dir"' EXIT
start=$(date +%s%N)
"$build/bench/generator/make-crib-db" --tools 2000 --employees 200 --movement-lines 30000 --custody-lines 15000 \
  --days 300 --seed 1 --database "$dir/crib.db" --check 2>/dev/null
end=$(date +%s%N)
echo "TIME generate_tenth_sqlite $(( (end - start) / 1000000 ))"
