#!/usr/bin/env bash
# Record set sort, filter and find against a hand-written loop over a std::vector of plain structs.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${TOOLCRIB_BENCH_BUILD:-$root/build-bench}"
"$build/bench/recordset/recordset_bench" "$@"
