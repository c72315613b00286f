#!/usr/bin/env bash
# End to end: the transcript file of a run. A missing folder is made, as
# --xl-save makes its folder; a transcript that cannot be written fails the run
# with a message naming it and the reason.
set -euo pipefail
PRODUCT="${1:?product folder}"
. "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c"
printf '@echo hello\n' > "$WORK/script.kvs"

korvex --script "$WORK/script.kvs" --transcript "$WORK/new/deeper/t.txt" > "$WORK/out.txt" 2>&1 \
  || { cat "$WORK/out.txt" >&2; fail "a transcript into a missing folder failed the run"; }
grep -q hello "$WORK/new/deeper/t.txt" || fail "the transcript was not written into the new folder"

# A transcript that cannot be written names the file and the reason: under a file (its folder
# cannot be made), in a read-only folder (the administrator loses the right to write any folder).
: > "$WORK/afile"
mkdir -p "$WORK/ro"
chmod 555 "$WORK/ro"
as_user=()
[ "$(id -u)" = 0 ] && command -v capsh > /dev/null && as_user=(capsh --drop=cap_dac_override,cap_dac_read_search --)
while IFS='|' read -r transcript why; do
  [ "$transcript" = "$WORK/ro/t.txt" ] && [ "$(id -u)" = 0 ] && [ "${#as_user[@]}" = 0 ] && continue
  rc=0
  if [ "$transcript" = "$WORK/ro/t.txt" ] && [ "${#as_user[@]}" -gt 0 ]; then
    "${as_user[@]}" -c "$(printf '%q ' "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" \
      --drive "C=$WORK/c" --script "$WORK/script.kvs" --transcript "$transcript")" > "$WORK/out.txt" 2>&1 || rc=$?
  else
    korvex --script "$WORK/script.kvs" --transcript "$transcript" > "$WORK/out.txt" 2>&1 || rc=$?
  fi
  [ "$rc" = 1 ] && grep -qxF "korvex: error: the transcript cannot be written: $transcript: $why" "$WORK/out.txt" ||
    fail "a transcript $transcript: status $rc, $(cat "$WORK/out.txt")"
done <<TABLE
$WORK/afile/t.txt|Der Ordner besteht nicht
$WORK/ro/t.txt|Zugriff verweigert
TABLE
echo "transcript folder: ok"
