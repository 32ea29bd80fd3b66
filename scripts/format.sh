#!/usr/bin/env bash
# Formats the C++ sources with the pinned clang-format; with --check only reports what differs and fails then.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=clang-format-14
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  "$clang_format" --dry-run --Werror "${files[@]}"
else
  "$clang_format" -i "${files[@]}"
fi
