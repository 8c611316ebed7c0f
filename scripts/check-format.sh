#!/usr/bin/env bash
# check-format.sh [BASE]: checks C++ sources against the project's .clang-format without changing them.
# With BASE (a commit), only the files changed since BASE and the uncommitted ones; without, every tracked file.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  mapfile -t files < <({ git diff --name-only --diff-filter=d "$1" --; git ls-files --others --exclude-standard; } |
                       grep -E '\.(cpp|h)$' | sort -u)
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
[ ${#files[@]} -eq 0 ] && exit 0
clang-format --dry-run --Werror "${files[@]}"
