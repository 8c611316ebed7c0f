#!/usr/bin/env bash
# Report rendering benchmark: a 2 000-row list to PDF (TIME report_list_2000_pdf, goal < 2000 ms).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${TOOLCRIB_BENCH_BUILD:-$root/build-bench}"
QT_QPA_PLATFORM=offscreen "$build/bench/reports/ReportRenderBench"
