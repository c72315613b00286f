#!/usr/bin/env bash
# End to end: statuses reach the user as words. korvex opening a folder as a
# drawing, a missing drawing and a damaged one, and kvdump reading them, name
# what went wrong beside the status number.
set -euo pipefail
PRODUCT="${1:?product folder}"
WORK="$(mktemp -d)"
# korvex's own temporary files (the style backups among them) go with the work folder.
export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$WORK/c/folder.dwg" "$WORK/registry"
# Our magic and format version, then the file breaks off.
printf 'KVDWG\r\n\032\001\000\000\000\030\000' > "$WORK/c/damaged.dwg"
korvex() {
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/c" \
    --script "$WORK/script.kvs" --transcript "$WORK/transcript.txt" > "$WORK/out.txt" 2>&1 || true
}
check() {  # check DRAWING WORDS
  printf '@open C:\\%s\n' "$1" > "$WORK/script.kvs"
  korvex
  grep -q "$2" "$WORK/out.txt" || { cat "$WORK/out.txt" >&2; fail "korvex on $1 does not say \"$2\""; }
  "$PRODUCT/Bin/kvdump" "$WORK/c/$1" > "$WORK/dump.txt" 2>&1 && fail "kvdump read $1"
  grep -q "$2" "$WORK/dump.txt" || { cat "$WORK/dump.txt" >&2; fail "kvdump on $1 does not say \"$2\""; }
}
check folder.dwg "is a directory"
check missing.dwg "drawing file not found"
check damaged.dwg "damaged drawing file"
echo "status words: ok"
