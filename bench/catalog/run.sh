#!/usr/bin/env bash
# The tool catalogue's lists (ObtenHerramientas, ObtenHerramientasExistencia) over 50 000 tools against
# the same statements read with each back end's C API from the same database.
# Uses TOOLCRIB_TEST_PG when set; otherwise starts a throwaway PostgreSQL server for the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${TOOLCRIB_BENCH_BUILD:-$root/build-bench}"
if [ -z "${TOOLCRIB_TEST_PG:-}" ]; then
  pgdir=$(mktemp -d /tmp/toolcrib-bench-pg.XXXXXX)
  trap '"$root/scripts/pg-test-server.sh" stop "$pgdir"' EXIT
  TOOLCRIB_TEST_PG=$("$root/scripts/pg-test-server.sh" start "$pgdir")
  export TOOLCRIB_TEST_PG
fi
"$build/bench/catalog/catalog_bench" "$@"
