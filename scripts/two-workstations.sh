#!/usr/bin/env bash
# Two workstations on one server: starts two processes of the working-day test program (workstation A and
# workstation B) on one PostgreSQL crib and lets them share half a day each (tests/workday/
# TwoWorkstationsTest.cpp): each list left open must show the other's documents by its automatic refresh,
# and of two custodies of the last unit one is saved and the other refused on its screen.
#
# Usage: scripts/two-workstations.sh [build folder]     (default: build)
# Needs TOOLCRIB_TEST_PG ("host=… port=… dbname=… user=… password=…"); without it the run is skipped
# (exit 77, which ctest reads as skipped). Needs the workday_tests target built. About 2 s.
set -uo pipefail

BUILD="${1:-build}"
BIN="$BUILD/tests/workday/workday_tests"
if [[ ! -x "$BIN" ]]; then
    echo "missing $BIN: cmake --build $BUILD -j2 --target workday_tests" >&2
    exit 2
fi
if [[ -z "${TOOLCRIB_TEST_PG:-}" ]]; then
    echo "TOOLCRIB_TEST_PG is not set: name the PostgreSQL server to use; skipped" >&2
    exit 77
fi

DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
export QT_QPA_PLATFORM=offscreen TOOLCRIB_TWO_DIR="$DIR"

start=$(date +%s)
TOOLCRIB_WORKSTATION=A "$BIN" --gtest_filter='TwoWorkstations.*' >"$DIR/A.log" 2>&1 &
pid_a=$!
TOOLCRIB_WORKSTATION=B "$BIN" --gtest_filter='TwoWorkstations.*' >"$DIR/B.log" 2>&1 &
pid_b=$!
rc_a=0
rc_b=0
wait "$pid_a" || rc_a=$?
wait "$pid_b" || rc_b=$?

# What each workstation reported, in the order the steps happened on each.
for w in A B; do
    grep -h "^\[$w\]" "$DIR/$w.log"
done
echo "workstation A: exit $rc_a; workstation B: exit $rc_b; $(($(date +%s) - start)) s"
if [[ $rc_a -ne 0 || $rc_b -ne 0 ]]; then
    for w in A B; do
        echo "----- workstation $w -----"
        cat "$DIR/$w.log"
    done
    exit 1
fi
echo "two workstations: OK"
