#!/usr/bin/env bash
# Checks that the tracked C++ files are in the repository's style (.clang-format):
# lists every file clang-format would change and ends non-zero when there is one.
#   scripts/check-format.sh            every tracked .cpp/.h/.hpp/.cc/.inl file
#   scripts/check-format.sh FILE...    only these files
# CLANG_FORMAT names the program (default: clang-format). Nothing is rewritten;
# `clang-format -i FILE` formats a file in place.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
FORMAT="${CLANG_FORMAT:-clang-format}"
if ! command -v "$FORMAT" >/dev/null; then
  echo "check-format: $FORMAT not found" >&2
  exit 2
fi
if [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.inl')
fi
[ "${#files[@]}" -gt 0 ] || exit 0
differing=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 50 -P "$(nproc)" sh -c '
    for f in "$@"; do
      if [ ! -f "$f" ]; then echo "check-format: no file $f" >&2; echo "$f"; continue; fi
      "$0" --style=file "$f" | cmp -s - "$f" || echo "$f"
    done' "$FORMAT" | sort)
if [ -n "$differing" ]; then
  echo "$differing"
  echo "check-format: $(echo "$differing" | wc -l) of ${#files[@]} files differ from .clang-format" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files in style"
