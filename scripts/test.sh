#!/usr/bin/env bash
# Sets up, builds with warnings as errors, and runs every test on both back ends.
# When TOOLCRIB_TEST_PG is unset, a PostgreSQL server of our own is started on loopback for the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TOOLCRIB_BUILD:-$root/build}"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DTOOLCRIB_WERROR=ON -DTOOLCRIB_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

if [ -z "${TOOLCRIB_TEST_PG:-}" ]; then
  pgdir=$(mktemp -d /tmp/toolcrib-pg.XXXXXX)
  trap '"$root/scripts/pg-test-server.sh" stop "$pgdir"' EXIT
  TOOLCRIB_TEST_PG=$("$root/scripts/pg-test-server.sh" start "$pgdir")
  export TOOLCRIB_TEST_PG
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
