#!/usr/bin/env bash
# Time until the main window is painted: toolcrib's start-up against a bare Qt main window, each a new process.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${TOOLCRIB_BENCH_BUILD:-$root/build-bench}"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/startup/startup_bench" "$@"
# Opening an encrypted crib after the password: only with a crib and its key given.
if [ -n "${TOOLCRIB_BENCH_CRIB:-}" ] && [ -n "${TOOLCRIB_DB_PASSWORD:-}" ]; then
  "$build/bench/startup/login_key_bench" "$TOOLCRIB_BENCH_CRIB"
fi
