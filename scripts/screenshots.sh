#!/usr/bin/env bash
# scripts/screenshots.sh DIR: runs the program under Xvfb on a fresh demonstration crib (scripts/make-demo-db)
# and saves what a user sees as PNG pictures in DIR: the main window with the tool list
# (main-herramientas.png), the tool editor (editor-herramienta.png), the filter builder (filtro.png), the
# general configuration (cfg-general.png), users and rights (usuarios.png), the CSV import's dry run
# (importar-csv.png), the employee list and editor (main-empleados.png, editor-empleado.png), the image
# picker (selector-imagen.png), the auxiliary catalogues on the packages tab (main-paquetes.png), the
# movement list's entries, exits and kardex (main-entradas.png, main-salidas.png, main-kardex.png), the
# history by employee and by tool (main-historial-empleado.png, main-historial-herramienta.png), a custody
# being captured with a package (resguardo.png), the returns screen with states (devolucion.png), and the
# custody list on its custody, returns and overdue tabs (main-resguardos.png, main-devoluciones.png,
# main-vencidos.png) with a document's query (consulta-resguardo.png).
# The program runs with settings and data folders of its own in a temporary folder, so the user's own are
# left alone; nothing is saved to the crib.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: scripts/screenshots.sh DIR}
build="${TOOLCRIB_SAMPLES_BUILD:-$root/build-samples}"
"$root/scripts/setup.sh"
if ! command -v xvfb-run >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends xvfb xauth >/dev/null
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLCRIB_BUILD_TESTS=OFF \
      -DTOOLCRIB_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target toolcrib make-crib-db >/dev/null
work=$(mktemp -d /tmp/toolcrib-screenshots.XXXXXX)
trap 'rm -rf "$work"' EXIT
TOOLCRIB_SAMPLES_BUILD="$build" "$root/scripts/make-demo-db" "$work/data/demo.tcdb" >/dev/null
mkdir -p "$out" "$work/config" "$work/cache" "$work/run"
chmod 700 "$work/run"
rm -f "$out"/main-herramientas.png "$out"/editor-herramienta.png "$out"/filtro.png "$out"/cfg-general.png \
      "$out"/usuarios.png "$out"/importar-csv.png "$out"/main-empleados.png "$out"/editor-empleado.png \
      "$out"/selector-imagen.png "$out"/main-paquetes.png "$out"/main-entradas.png "$out"/main-salidas.png \
      "$out"/main-kardex.png "$out"/main-historial-empleado.png "$out"/main-historial-herramienta.png \
      "$out"/resguardo.png "$out"/devolucion.png "$out"/main-resguardos.png "$out"/main-devoluciones.png \
      "$out"/main-vencidos.png "$out"/consulta-resguardo.png
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run" \
  xvfb-run -a -s "-screen 0 1280x800x24" "$build/src/app/toolcrib" --database "$work/data/demo.tcdb" \
  --screenshots "$out"
