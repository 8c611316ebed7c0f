#!/usr/bin/env bash
# scripts/crash-test.sh N: kills a process saving documents N times and checks the crib after each kill.
#
# A child process saves custody documents, returns with write-offs, entries, exits and their
# cancellations on a file crib, one transaction each; it is killed (SIGKILL) at a random moment between
# 0.05 and 0.6 s after it starts. After every kill the crib is reopened, SQLite's integrity check runs
# and the stock verification recomputes every figure from the documents; any finding stops the test.
# Prints one line per kill and a summary. Not run by CI (it takes a minute or two).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kills=${1:?usage: scripts/crash-test.sh N}
build="${TOOLCRIB_SAMPLES_BUILD:-$root/build-samples}"
"$root/scripts/setup.sh" >/dev/null
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLCRIB_BUILD_TESTS=OFF \
      -DTOOLCRIB_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target crash-worker >/dev/null
worker="$build/bench/crash/crash-worker"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
crib="$work/crash.tcdb"
"$worker" prepare "$crib"
for ((i = 1; i <= kills; i++)); do
  "$worker" work "$crib" "$i" >"$work/out" 2>"$work/err" &
  pid=$!
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.3f", 0.05 + rand() * 0.55 }')"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "kill $i: the worker ended by itself:" >&2
    cat "$work/err" >&2
    exit 1
  fi
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  saved=$(tr -cd '.' <"$work/out" | wc -c)
  if ! report=$("$worker" check "$crib"); then
    echo "kill $i: after $saved documents the crib does not check out:"
    echo "$report"
    exit 1
  fi
  echo "kill $i: $saved documents saved before the kill; integrity ok, stock verified (${report##*$'\n'})"
done
echo "survived $kills kills"
