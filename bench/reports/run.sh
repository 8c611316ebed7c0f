#!/usr/bin/env bash
# Report rendering benchmark: the tool catalogue of 2 000, 20 000 and 80 000 tools to PDF and the preview's
# first page (TIME report_list_<rows>_pdf, TIME report_list_<rows>_preview_first_page), each size in a
# process of its own so that its peak memory is its own. Goals: 2 000 rows < 2000 ms; 20 000 rows
# <= 800 ms and <= 60 MB; first page <= 200 ms at any size; memory flat in the pages.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="${TOOLCRIB_BENCH_BUILD:-$root/build-bench}"
for rows in ${TOOLCRIB_REPORT_ROWS:-2000 20000 80000}; do
  QT_QPA_PLATFORM=offscreen "$build/bench/reports/ReportRenderBench" "$rows"
done
