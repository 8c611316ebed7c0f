#!/usr/bin/env bash
# Sets up, builds with warnings as errors, and runs every test on both back ends.
# When TOOLCRIB_TEST_PG is unset, a PostgreSQL server of our own is started on loopback for the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TOOLCRIB_BUILD:-$root/build}"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DTOOLCRIB_WERROR=ON -DTOOLCRIB_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

. "$root/scripts/test-server-env.sh"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
