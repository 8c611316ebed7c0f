#!/usr/bin/env bash
# scripts/fuzz.sh TARGET [seconds]: fuzzes one target for 600 seconds unless told, with libFuzzer under
# the address and undefined-behaviour sanitizers, at the lowest priority (nice 19).
# scripts/fuzz.sh --merge TARGET: minimises the committed seeds plus the grown corpus into
# fuzz/corpus/TARGET (libFuzzer's -merge=1, units up to 1 KB), to be committed.
#
# Targets (fuzz/*FuzzTarget.cpp): condition, filter-state, recordset-file, formula, report-file.
# (The PNG decoder and inflate have their own script, scripts/fuzz-png.sh.)
# Installs clang and its sanitizer runtimes when missing (never part of CI). Builds in its own folder
# ($TOOLCRIB_FUZZ_BUILD, default build-fuzz), configured with clang and the sanitizers, one compile at a
# time; the normal build is untouched. Seeds: fuzz/corpus/TARGET (read only); the growing corpus and any
# crash files stay in the build folder. Prints libFuzzer's summary at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
merge=no
if [[ "${1:-}" == --merge ]]; then
  merge=yes
  shift
fi
target="${1:-}"
seconds="${2:-600}"
build="${TOOLCRIB_FUZZ_BUILD:-$root/build-fuzz}"
case "$target" in
  condition | filter-state | recordset-file | formula | report-file) ;;
  *)
    echo "usage: $0 [--merge] condition|filter-state|recordset-file|formula|report-file [seconds]" >&2
    exit 2
    ;;
esac

if ! dpkg -s clang libclang-rt-14-dev >/dev/null 2>&1; then
  apt-get update -qq
  apt-get install -y --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  flags="-g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DTOOLCRIB_BUILD_TESTS=OFF -DTOOLCRIB_BUILD_FUZZ=ON -DTOOLCRIB_WERROR=OFF >/dev/null
fi
nice -n 19 cmake --build "$build" -j1 --target "fuzz-$target"

binary="$build/fuzz/fuzz-$target"
seeds="$root/fuzz/corpus/$target"
corpus="$build/corpus-$target"
mkdir -p "$corpus" "$build/artifacts"
if [[ $merge == yes ]]; then
  fresh=$(mktemp -d)
  nice -n 19 "$binary" -merge=1 -rss_limit_mb=2048 -timeout=10 "$fresh" "$seeds" "$corpus" 2>&1 | tail -n 3
  find "$fresh" -type f -size +1024c -delete # the few long units weigh most; the committed seeds stay small
  rm -rf "$seeds"
  mv "$fresh" "$seeds"
  chmod 755 "$seeds"
  echo "$(find "$seeds" -type f | wc -l) files, $(du -sh "$seeds" | cut -f1) in $seeds"
  exit 0
fi
cd "$build"
exec nice -n 19 "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/$target-" "$corpus" "$seeds"
