#!/usr/bin/env bash
# The list screens against a bare table view (RATIO/TIME screen_<list>_<step>, screen_<list>_memory) on
# the 20 000-tool crib, and each list's rows on the 80 000-tool crib against it (screen_<list>_rows_growth,
# goal <= 4.5). The cribs are built once by make-crib-db into TOOLCRIB_CRIBS (default /work/cribs, shared
# between checkouts; a few minutes for 20 000 tools, longer for 80 000) and never written afterwards.
# Extra arguments go to screen_bench: case names, --repeats N.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${TOOLCRIB_BENCH_BUILD:-$root/build-bench}"
cribs="${TOOLCRIB_CRIBS:-/work/cribs}"
crib() { # crib TOOLS: the path of the crib of that size, built when missing (sizes scale with the tools)
  local n=$1 db="$cribs/crib-$1.db"
  if [ ! -f "$db" ]; then
    mkdir -p "$cribs"
    rm -f "$db.part"
    "$build/bench/generator/make-crib-db" --tools "$n" --employees $((n / 10)) --movement-lines $((n * 15)) \
      --custody-lines $((n * 15 / 2)) --seed 1 --database "$db.part" >&2
    mv "$db.part" "$db"
  fi
  echo "$db"
}
small=$(crib 20000)
large=$(crib 80000)
QT_QPA_PLATFORM=offscreen "$build/bench/screens/screen_bench" "$small" --growth "$large" "$@"
