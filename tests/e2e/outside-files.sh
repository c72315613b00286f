#!/usr/bin/env bash
# End to end: a drawing from outside whose blocks contain themselves (one directly, two through
# each other) or nest 30,000 deep opens with the repair named, regenerates, saves as DWG and DXF
# and reopens without a crash; the file given stays as it was, and a DWG saved of the repaired
# drawing reopens with nothing left to repair.
set -euo pipefail
PRODUCT="${1:?product folder}"
DXF="${2:?folder of the hand-written DXF files}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

mkdir -p "$WORK/c/in" "$WORK/c/out"
cp "$DXF/fuzz-block-contains-itself.dxf" "$WORK/c/in/cycles.dxf"
python3 - "$WORK/c/in/deep.dxf" <<'PY'
import sys
n = 30000
s = ['0', 'SECTION', '2', 'BLOCKS']
for i in range(n):
    s += ['0', 'BLOCK', '2', 'B%d' % i]
    s += ['0', 'INSERT', '2', 'B%d' % (i + 1)] if i + 1 < n else ['0', 'LINE', '10', '0', '20', '0', '11', '1', '21', '1']
    s += ['0', 'ENDBLK']
s += ['0', 'ENDSEC', '0', 'SECTION', '2', 'ENTITIES', '0', 'INSERT', '2', 'B0', '0', 'ENDSEC', '0', 'EOF']
open(sys.argv[1], 'w').write('\n'.join(s) + '\n')
PY
cp "$WORK/c/in/cycles.dxf" "$WORK/cycles.orig"
cp "$WORK/c/in/deep.dxf" "$WORK/deep.orig"

for name in cycles deep; do
  cat > "$WORK/$name.kvs" <<KVS
@open C:\\in\\$name.dxf
REGEN
@saveas C:\\out\\$name.dwg
@saveas C:\\out\\$name.dxf
@close
@open C:\\out\\$name.dwg
REGEN
@close
@open C:\\out\\$name.dxf
REGEN
KVS
  rc=0
  korvex --script "$WORK/$name.kvs" > "$WORK/$name.out" 2>&1 || rc=$?
  [ "$rc" = 0 ] || fail "$name: korvex ended with $rc: $(tail -3 "$WORK/$name.out")"
done
cmp -s "$WORK/c/in/cycles.dxf" "$WORK/cycles.orig" || fail "cycles: the file given was changed"
cmp -s "$WORK/c/in/deep.dxf" "$WORK/deep.orig" || fail "deep: the file given was changed"

grep -qF 'DXF C:\in\cycles.dxf: block "A" contains itself (A > A): its reference in block "A" was removed' \
  "$WORK/cycles.out" || fail "cycles: A is not named: $(grep -v '^Command' "$WORK/cycles.out")"
grep -qF 'DXF C:\in\cycles.dxf: block "B" contains itself (B > C > B): its reference in block "C" was removed' \
  "$WORK/cycles.out" || fail "cycles: B and C are not named: $(grep -v '^Command' "$WORK/cycles.out")"
[ "$(grep -c 'contains itself' "$WORK/cycles.out")" = 2 ] \
  || fail "cycles: the saved drawing still needed a repair: $(grep 'contains itself' "$WORK/cycles.out")"
grep -qF 'DXF C:\in\deep.dxf: blocks nest 30000 deep below block "*Model_Space": what lies deeper than 256 is not drawn or measured' \
  "$WORK/deep.out" || fail "deep: the nesting is not named: $(grep -v '^Command' "$WORK/deep.out" | head -3)"
# The 2D conversion (which copies the drawing through a write-block first) and the detail
# detach on the same two drawings, as a user runs them on a drawing from outside: each writes its
# file, the file given stays as it was. Before, the copy of the 30,000-deep drawing followed one
# block into the next until the stack overflowed (a crash). The deep drawing's only line lies
# below the nesting bound, so its detail would hold nothing: the detach writes none and ends the
# run at its last line.
if [ -e "$PRODUCT/Bin/ZevaUtilUi.pvx" ]; then
  for name in cycles deep; do
    cat > "$WORK/$name-2d.kvs" <<KVS
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\\in\\$name.dxf
@msgbox ok if "Das gespeicherte Ausgabeformat ist unbekannt"
@dialog ZevaUtilUi:10056 { click 12198; select 12206 1; set 12204 "C:\\out\\$name-2d.dxf"; ok }
ZEVA_2DCONVERSIONS
@dialog ZevaUtilUi:1021 { set 1061 "Detail $name"; click 1057; ok }
ZEVA_2D_DETACH
-10,-10
30,30
@close
KVS
    rc=0
    korvex --script "$WORK/$name-2d.kvs" > "$WORK/$name-2d.out" 2>&1 || rc=$?
    grep -qxF "Die Zeichnung wurde nach C:\\out\\$name-2d.dxf geschrieben." "$WORK/$name-2d.out" ||
      fail "$name: the conversion wrote nothing: $(tail -3 "$WORK/$name-2d.out")"
    [ -s "$WORK/c/out/$name-2d.dxf" ] || fail "$name: no converted drawing"
    if [ "$name" = cycles ]; then
      [ "$rc" = 0 ] || fail "$name: the 2D run ended with $rc: $(tail -3 "$WORK/$name-2d.out")"
      [ -s "$WORK/c/in/Detail $name.dwg" ] || fail "$name: no detail drawing: $(ls "$WORK/c/in")"
    else
      [ "$rc" = 1 ] && grep -qxF "korvex: error: $WORK/$name-2d.kvs:11: command ZEVA_2D_DETACH failed: Im Umriss des Details liegt nichts aus der Zeichnung: es wurde kein Detail erstellt." "$WORK/$name-2d.out" ||
        fail "$name: the empty detail was not refused (status $rc): $(tail -3 "$WORK/$name-2d.out")"
      [ ! -e "$WORK/c/in/Detail $name.dwg" ] || fail "$name: a detail drawing of nothing was written"
    fi
    rm -f "$WORK/c/out/$name-2d.dxf"
  done
  cmp -s "$WORK/c/in/cycles.dxf" "$WORK/cycles.orig" || fail "cycles: the 2D run changed the file given"
  cmp -s "$WORK/c/in/deep.dxf" "$WORK/deep.orig" || fail "deep: the 2D run changed the file given"
else
  echo "outside files: no utilities plug-in in this build, the 2D conversion and detach are not tried"
fi
echo "outside files: ok"
