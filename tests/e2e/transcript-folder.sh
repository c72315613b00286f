#!/usr/bin/env bash
# End to end: the transcript file of a run. A missing folder is made, as
# --xl-save makes its folder; a transcript that cannot be written fails the run
# with a message naming it.
set -euo pipefail
PRODUCT="${1:?product folder}"
. "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c"
printf '@echo hello\n' > "$WORK/script.kvs"

korvex --script "$WORK/script.kvs" --transcript "$WORK/new/deeper/t.txt" > "$WORK/out.txt" 2>&1 \
  || { cat "$WORK/out.txt" >&2; fail "a transcript into a missing folder failed the run"; }
grep -q hello "$WORK/new/deeper/t.txt" || fail "the transcript was not written into the new folder"

: > "$WORK/afile"
if korvex --script "$WORK/script.kvs" --transcript "$WORK/afile/t.txt" > "$WORK/out.txt" 2>&1; then
  fail "a transcript that cannot be written ended with 0"
fi
grep -q "the transcript cannot be written: $WORK/afile/t.txt" "$WORK/out.txt" \
  || { cat "$WORK/out.txt" >&2; fail "the failure does not name the transcript"; }
echo "transcript folder: ok"
