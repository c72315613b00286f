#!/usr/bin/env bash
# End to end: joined walls overlap where they meet, and the construction floor area (KGF) counts
# each overlap once, so that the rooms' net area (NRF) and the KGF add up to the gross floor area
# (BGF) of the DIN 277 form. Each drawing gets its room, a floor area whose gross entry is the
# outline round its walls, whose construction entries are its walls and whose net entries are its
# rooms, and the BGF form; the storey's sums are read back from the form. Walls 0.30 thick.
#   D  a straight wall (20, 30)-(30, 30) and a half-round wall on its ends (centre (25, 30), r 5).
#      BGF 10 x 0.15 + pi 5.15^2 / 2 = 43.161446; the room inside the circle 4.85 above the face
#      y = 30.15: 4.85^2 acos(0.15 / 4.85) - 0.15 sqrt(4.85^2 - 0.15^2) = 35.494289; KGF the
#      rest, 7.667157: the walls' own 10 x 0.30 + pi 5 x 0.30 = 7.712389 less what the two
#      overlap at each end (x from sqrt(4.85^2 - t^2) to 5 for t = 0 .. 0.15 beyond the
#      centre line: 0.15^2 + 0.15^3 / (6 x 4.85) + ... = 0.022616), twice.
#   B  a 10 x 8 house from (50, -20) whose south wall is broken by a half-round bay (centre
#      (55, -20), r 2) bulging south. BGF 10.30 x 8.30 + 2.15^2 acos(0.15 / 2.15) - 0.15
#      sqrt(2.15^2 - 0.15^2) = 85.49 + 6.616530 = 92.106530; the room 9.70 x 7.70 + the strip
#      4.00 x 0.15 between the wall ends + pi 1.85^2 / 2 = 74.69 + 0.60 + 5.376050 = 80.666050;
#      KGF 11.440479 (the walls' own 9.60 + 2 pi 0.30 = 11.484956 less 2 x 0.022238, the
#      overlap at each end of the bay: x from 2 to sqrt(2.15^2 - t^2) for t = 0 .. 0.15).
#   L  an L (10 x 10 less its north-east 5 x 4) from (100, 40), its east wall broken by a
#      half-round bay (centre (110, 43), r 2, drawn from north to south) bulging east. BGF
#      10.30 x 10.30 - 5 x 4 + 6.616530 = 92.706530; the room 9.70 x 9.70 - 5 x 4 + 0.60 +
#      5.376050 = 80.066050; KGF 12.640479.
# Before, the KGF was the walls' own sum (7.71, 11.48, 12.68) and NRF + KGF missed the BGF by
# 0.05 (0.04 on the bay houses).
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$WORK/registry" "$WORK/c/road"

# case NAME ROOM-POINT OUTLINE-PICK "NRF KGF BGF": builds the drawing $WORK/NAME.scene, runs the
# road and checks the storey's sums of the BGF form to the cent.
case_of() {
  local name="$1" room="$2" outline="$3" want="$4"
  "$PRODUCT/Bin/kvmksample" "$WORK/$name.scene" "$WORK/c/road/$name.dwg" > /dev/null || fail "$name: the drawing was not built"
  cat > "$WORK/$name.kvs" <<KVS
@load ZevaAreasUi
@load KvDemoAreasUi
@open C:\\road\\$name.dwg
ZEVA_AREA_ROOM
$room

@dialog ZevaAreasUi:11072 { click 1073; page 1; click 1310; page 2; click 1087; ok }
ZEVA_AREA_NETGROSS
@pick class:QelDbWall#1 @ $outline

@select class:QelDbWall

$room
@dialog ZevaAreasUi:1011 { select 1344 2; page 1; click 1167; ok }
ZEVA_AREA_EVAL
@close
KVS
  rm -rf "$WORK/xl"
  korvex --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/$name.err" \
    || fail "$name: the road failed: $(cat "$WORK/$name.err")"
  local book
  book=$(ls "$WORK/xl"/DIN277_2016_BGF*.xlsx 2> /dev/null | head -1)
  [ -s "$book" ] || fail "$name: no BGF form was saved"
  PYTHONPATH="$HERE" python3 - "$book" "$name" "$want" <<'PY' || fail "$name: NRF + KGF is not the BGF"
import sys
from xlsxcells import sheet_cells
cells = sheet_cells(sys.argv[1], "Brutto-Grundfläche")
name, want = sys.argv[2], [float(v) for v in sys.argv[3].split()]
label = next((r for (c, r), v in cells.items() if c == "A" and str(v).endswith(" Summe")), None)
if label is None:
    sys.exit("%s: no storey sum in the form" % name)
got = [cells.get((c, label + 1)) for c in "FIL"]
bad = []
for what, g, w in zip(("NRF", "KGF", "BGF"), got, want):
    # The form holds each figure as it shows it (two decimals), the exact one rounded.
    if not isinstance(g, float) or abs(g - round(w, 2)) > 1e-9:
        bad.append("%s: %s is %r, not %.2f (%.6f)" % (name, what, g, w, w))
if all(isinstance(g, float) for g in got) and round(got[0] + got[1], 2) != round(got[2], 2):
    bad.append("%s: NRF %.6f + KGF %.6f is not the BGF %.6f" % (name, got[0], got[1], got[2]))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
}

cat > "$WORK/d.scene" <<'SCENE'
units metres
wall 20 30 30 30 0.3 3
wall 30 30 20 30 0.3 3 1
SCENE
case_of d 25,32 25,29.85 "35.494289 7.667157 43.161446"

cat > "$WORK/bay.scene" <<'SCENE'
units metres
wall 50 -20 53 -20 0.3 2.5
wall 53 -20 57 -20 0.3 2.5 1
wall 57 -20 60 -20 0.3 2.5
wall 60 -20 60 -12 0.3 2.5
wall 60 -12 50 -12 0.3 2.5
wall 50 -12 50 -20 0.3 2.5
SCENE
case_of bay 55,-16 51,-20.15 "80.666050 11.440479 92.106530"

cat > "$WORK/l.scene" <<'SCENE'
units metres
wall 100 40 110 40 0.3 2.75
wall 110 40 110 41 0.3 2.75
wall 110 45 110 41 0.3 2.75 -1
wall 110 45 110 46 0.3 2.75
wall 110 46 105 46 0.3 2.75
wall 105 46 105 50 0.3 2.75
wall 105 50 100 50 0.3 2.75
wall 100 50 100 40 0.3 2.75
SCENE
case_of l 102,45 101,39.85 "80.066050 12.640479 92.706530"
echo "floor-area joints: NRF + KGF = BGF on a D-shape, a house with a bay and an L with a bay"
