#!/usr/bin/env bash
# End to end: the host's LIST names each selected object's class, handle and layer, the box it
# takes, what the host knows of it and the property palette's rows for it. The drawing: two
# walls of the ground floor off the origin (one straight, one curved) with an opening and a
# window, a wall of the upper storey at z 3.00, a mass box and a line the host's LINE draws.
#   Wall 1: (2, 1) to (8, 1), 6.00 long, 0.30 wide, 2.75 high: its plan box is the baseline
#     widened by 0.15 to either side, y 0.85 to 1.15, at the plan's cut height 1.00.
#   Wall 2: (8, 1) to (8, 5) with bulge 0.414214 = tan(90° / 4): a quarter circle over the chord
#     4, radius 4 / (2 sin 45°) = 2.8284, length 2.8284 x pi / 2 = 4.44; it bulges east by the
#     sagitta 2.8284 (1 - cos 45°) = 0.83, so its box reaches x 8 + 0.83 + 0.12 = 8.95.
#   The window 4.50 along wall 1 starts at x 2 + 4.50 = 6.50 and ends at 6.50 + 1.26 = 7.76.
#   Wall 3, of the style "Aussenwand", stands on the storey at 3.00: (2, 1, 3) to (2, 6, 3), 5.00
#   long, its plan box at 3 + 1.
#   The mass box 2 x 1.5 x 2.5 at (16, 3, 0): its box (16, 3, 0) to (18, 4.5, 2.5).
#   The line (10, 10) to (13, 14): length sqrt(3² + 4²) = 5.00.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/c"
cat > "$WORK/list.scene" <<'SCENE'
units metres
wall 2 1 8 1 0.3 2.75
wall 8 1 8 5 0.24 2.75 0.414214
opening 1 2.0 0.9 1.2 1.3
window 1 4.5 0.9 1.26 1.51
storey 3
material Mauerwerk
wallstyle Aussenwand Mauerwerk=Mauerwerk:0.36
wall 2 1 2 6 0.36 2.6
mass box 16 3 0 2 1.5 2.5
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/list.scene" "$WORK/c/list.dwg" > /dev/null
printf '@open C:\\list.dwg\nLINE\n10,10\n13,14\n\nLIST\n@select all\n\n' > "$WORK/list.kvs"
korvex --script "$WORK/list.kvs" > "$WORK/list.out" 2> "$WORK/list.err" || fail "LIST: $(cat "$WORK/list.err")"
# Handles stand as H: they are the drawing's, not the listing's.
sed -n '/^Select objects: \[select all\]/,$p' "$WORK/list.out" | tail -n +3 | sed -E 's/ h:[0-9A-F]+ / h:H /' \
  > "$WORK/listed.txt"
cat > "$WORK/want.txt" <<'LISTED'
QelDbWall h:H layer "0"
  extents (2.00, 0.85, 1.00) to (8.00, 1.15, 1.00)
  start (2.00, 1.00, 0.00)
  end (8.00, 1.00, 0.00)
  length 6.00
  width 0.30
  height 2.75
QelDbWall h:H layer "0"
  extents (7.92, 0.92, 1.00) to (8.95, 5.08, 1.00)
  start (8.00, 1.00, 0.00)
  end (8.00, 5.00, 0.00)
  bulge 0.41
  length 4.44
  width 0.24
  height 2.75
QelDbOpening h:H layer "0"
  width 1.20
  height 1.30
  offset 2.00
  sill 0.90
QelDbWindow h:H layer "0"
  extents (6.50, 0.85, 0.90) to (7.76, 1.15, 1.00)
  width 1.26
  height 1.51
  offset 4.50
  sill 0.90
QelDbWall h:H layer "0"
  extents (1.82, 1.00, 4.00) to (2.18, 6.00, 4.00)
  style "Aussenwand"
  start (2.00, 1.00, 3.00)
  end (2.00, 6.00, 3.00)
  length 5.00
  width 0.36
  height 2.60
QelDbMassElem h:H layer "0"
  extents (16.00, 3.00, 0.00) to (18.00, 4.50, 2.50)
KvDbLine h:H layer "0"
  extents (10.00, 10.00, 0.00) to (13.00, 14.00, 0.00)
  length 5.00
LISTED
diff "$WORK/want.txt" "$WORK/listed.txt" > "$WORK/list.diff" || fail "LIST: $(cat "$WORK/list.diff")"

# With a module that gives walls rows in the property palette, each wall's listing ends with
# them, the same values the palette shows; the picked-first selection is taken without a prompt.
printf '@load ZevaPrioritiesUi\n@open C:\\list.dwg\n@pickfirst class:QelDbWall#3\nLIST\n@palette select class:QelDbWall#3; show Ausrichtung\n' \
  > "$WORK/palette.kvs"
korvex --load ZevaBaseDb --script "$WORK/palette.kvs" > "$WORK/palette.out" 2> "$WORK/palette.err" ||
  fail "LIST with the palette: $(cat "$WORK/palette.err")"
shown="$(sed -n 's/^\[palette\] Ausrichtung = //p' "$WORK/palette.out")"
[ -n "$shown" ] || fail "the palette shows no Ausrichtung: $(cat "$WORK/palette.out")"
[ "$(grep -c '^QelDbWall h:' "$WORK/palette.out")" = 1 ] && grep -qxF '  start (2.00, 1.00, 3.00)' "$WORK/palette.out" ||
  fail "not the picked wall alone: $(cat "$WORK/palette.out")"
grep -qxF "  Ausrichtung: $shown" "$WORK/palette.out" || fail "no palette row in the listing: $(cat "$WORK/palette.out")"
echo "list: ok"
