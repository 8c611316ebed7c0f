#!/usr/bin/env bash
# Builds the library and its tests with GCC's AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer in a build folder of their own (build-sanitize, or TOOLCRIB_SANITIZE_BUILD) and runs them
# on SQLite and PostgreSQL. Any report fails the run. scripts/test.sh stays the normal build and test.
# When TOOLCRIB_TEST_PG is unset, a PostgreSQL server of our own is started on loopback for the run.
# Extra arguments go to ctest (e.g. -R SharedConnection).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TOOLCRIB_SANITIZE_BUILD:-$root/build-sanitize}"
jobs="${TOOLCRIB_JOBS:-$(nproc)}"
"$root/scripts/setup.sh"

# The build lists each program's tests by running it, so the options apply there too.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0"
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Warnings are the normal build's business (it treats them as errors); under the sanitizers GCC reports
# "may be used uninitialized" where nothing is.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOOLCRIB_WERROR=OFF -DTOOLCRIB_BUILD_TESTS=ON \
  "${launcher[@]}" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null

# The library's own test programs, as tests/library declares them.
mapfile -t targets < <(grep -rhoE 'toolcrib_add_test\([a-z_]+' "$root/tests/library" | sed 's/.*(//' | sort -u)
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

. "$root/scripts/test-server-env.sh"
cd "$build"
# Test programs of other subsystems are not built here: their placeholders are left out, and so is the
# two-workstation run, which starts the working-day test program.
ctest --output-on-failure -j"$jobs" -E '_NOT_BUILT$|^TwoWorkstations\.' "$@"
