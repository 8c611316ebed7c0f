#!/usr/bin/env bash
# Sets up, builds and starts the application on the default file database in the user's data folder
# (created empty on the first start). Extra arguments go to the application.
#   scripts/run.sh --demo [ARGS]   opens the demonstration crib (demo.tcdb in the same folder, made by
#                                  scripts/make-demo-db when it is missing) instead of the default one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TOOLCRIB_BUILD:-$root/build}"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DTOOLCRIB_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target toolcrib
data="${XDG_DATA_HOME:-$HOME/.local/share}/toolcrib"
mkdir -p "$data"
args=("$@")
if [ "${1:-}" = "--demo" ]; then
  demo="$data/demo.tcdb"
  [ -e "$demo" ] || "$root/scripts/make-demo-db" "$demo"
  args=(--database "$demo" "${@:2}")
fi
[ ${#args[@]} -eq 0 ] && args=(--database "$data/herramientas.tcdb")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$build/src/app/toolcrib" "${args[@]}"
fi
exec "$build/src/app/toolcrib" "${args[@]}"
