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
#   The two meet at (8, 1), the arc leaving at 45° to the north-east (centre (6, 3)), and are cut
#   on the line through the corners where their faces meet: the inner faces y 1.15 and the circle
#   2.8284 - 0.12 at x 6 + sqrt(2.7084^2 - 1.85^2) = 7.978, the outer faces y 0.85 and 2.8284 +
#   0.12 at x 6 + sqrt(2.9484^2 - 2.15^2) = 8.017. So wall 1's box reaches x 8.02, and wall 2's
#   reaches down to the outer corner's y 0.85 (its inner corner at x 7.978 lies inside its box).
#   The window 4.50 along wall 1 starts at x 2 + 4.50 = 6.50 and ends at 6.50 + 1.26 = 7.76.
#   Wall 3, of the style "Aussenwand", stands on the storey at 3.00: (2, 1, 3) to (2, 6, 3), 5.00
#   long, its plan box at 3 + 1.
#   The mass box 2 x 1.5 x 2.5 at (16, 3, 0): its box (16, 3, 0) to (18, 4.5, 2.5), its volume 7.50.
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
  extents (2.00, 0.85, 1.00) to (8.02, 1.15, 1.00)
  start (2.00, 1.00, 0.00)
  end (8.00, 1.00, 0.00)
  length 6.00
  width 0.30
  height 2.75
QelDbWall h:H layer "0"
  extents (7.92, 0.85, 1.00) to (8.95, 5.08, 1.00)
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
  volume 7.50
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
# The product's own objects list their figures: rooms, a room group, a floor area and a dormer,
# on a house off the origin of two storeys and a garage beside it.
#   Ground floor: outer walls 0.30 on the centre lines (20, 10)-(31, 19), 2.80 high, an inner
#   wall 0.10 at x = 26. Room 01 at 23,14: x 20.15 to 25.95, y 10.15 to 18.85: 5.80 x 8.70 =
#   50.46, perimeter 2 (5.80 + 8.70) = 29.00; its own walls end at 2.80: volume 50.46 x
#   2.80 = 141.29. Room 02 at 29,14: x 26.05 to 30.85: 4.80 x 8.70 = 41.76, perimeter 27.00,
#   volume 116.93.
#   Upper floor at 3.00: the same outer walls, 2.60 high, no inner wall. Room 03 at 25,14 made
#   at the elevation 3, given the story "1. Obergeschoss": 10.70 x 8.70 = 93.09, perimeter
#   38.80, height 2.60, volume 242.03.
#   The room group of rooms 01 and 02: 50.46 + 41.76 = 92.22, perimeter 29.00 + 27.00 = 56.00.
#   The floor area of the ground floor: gross the outline of the outer faces, 11.30 x 9.30 =
#   105.09; construction the five walls, 2 x 11.30 x 0.30 + 2 x 8.70 x 0.30 + 8.70 x 0.10 =
#   12.87; net by difference 92.22, the rooms' sum.
#   The garage: walls 0.24 on (40, 10)-(46, 16), 2.50 high, a hip roof of 40° with its plate at
#   2.50 over the outer faces (eave y 9.88), 0.20 thick. A gable dormer of the insertion height
#   0.30 picked from (42, 11) to (44, 11): its base line goes where the roof's top face reaches
#   2.50 + 0.30 = 2.80; that face stands 0.20 / cos 40° = 0.2611 above the plate at the eave, so
#   it reaches 2.80 at y = 9.88 + (2.80 - 2.7611) / tan 40° = 9.93. Width 2.00 along the base
#   line, the standard height 1.00. The roof's body (its volume, listed under its name line, which
#   is left out below) is its faces 0.20 thick over the plan 6.24 x 6.24 = 38.9376,
#   0.20 x 38.9376 / cos 40° = 10.165885, less the dormer's opening (roof-openings.sh's formulas:
#   the dormer's roof underside rises from H = 2.80 + 0.88 = 3.68 over its outer wall faces,
#   tan 40° = 0.839100; its side walls start y_f = 0.046381 up from the eave; on the top plane,
#   b = 2.761081, the hole's plan is 3.668023 + 0.268860 = 3.936883, on the underside, b = 2.50,
#   4.290313 + 0.343534 = 4.633847; within the roof 0.20 x (3.936883 + 4.633847) / 2 / cos 40° =
#   1.118829): 9.047056 = 9.05.
cat > "$WORK/objects.scene" <<'SCENE'
units metres
wall 20 10 31 10 0.3 2.8
wall 31 10 31 19 0.3 2.8
wall 31 19 20 19 0.3 2.8
wall 20 19 20 10 0.3 2.8
wall 26 10 26 19 0.1 2.8
wall 40 10 46 10 0.24 2.5
wall 46 10 46 16 0.24 2.5
wall 46 16 40 16 0.24 2.5
wall 40 16 40 10 0.24 2.5
roof 2.5 40 40 40 40  39.88 9.88  46.12 9.88  46.12 16.12  39.88 16.12
storey 3
wall 20 10 31 10 0.3 2.6
wall 31 10 31 19 0.3 2.6
wall 31 19 20 19 0.3 2.6
wall 20 19 20 10 0.3 2.6
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/objects.scene" "$WORK/c/objects.dwg" > /dev/null
cat > "$WORK/objects.kvs" <<'KVS'
@load ZevaAreasUi
@load ZevaRoofUi
ZEVA_AREA_ROOM
23,14
29,14

ELEVATION
3
ZEVA_AREA_ROOM
25,14

ELEVATION
0
@dialog ZevaAreasUi:1510 { select 1354 "1. Obergeschoss"; ok }
ZEVA_AREA_STORY_ROOM
@select class:ZevaDbAreaRoom#3

ZEVA_AREA_GROUP
Auswahl
@select class:ZevaDbAreaRoom#1,class:ZevaDbAreaRoom#2
24,12
@dialog ZevaAreasUi:11072 { click 1073; page 1; click 1310; page 2; click 1090; ok }
ZEVA_AREA_NETGROSS
@pick class:QelDbWall#1 @ 25,9.85

@select class:QelDbWall#1,class:QelDbWall#2,class:QelDbWall#3,class:QelDbWall#4,class:QelDbWall#5

24,16
ZEVA_DORMER
Form
Satteldachgaube
Einfügehöhe
0.3
@pick class:QelDbRoof#1 @ 42,11
42,11
44,11

LIST
@select class:QelDbRoof,class:ZevaDbAreaRoom,class:ZevaDbRoomGroup,class:ZevaDbFloorArea,class:ZevaDbDormer

KVS
korvex --load ZevaBaseDb --load ZevaQuantitiesDb --load ZevaRoofDb --open 'C:\objects.dwg' --script "$WORK/objects.kvs" \
  > "$WORK/objects.out" 2> "$WORK/objects.err" || fail "LIST of the product's objects: $(cat "$WORK/objects.err")"
# The roof's handle stands as R wherever it is named, every other handle as H; the boxes (the
# stamps' texts reach beyond the rooms) and the palette's rows are left out.
roof="$(sed -n 's/^QelDbRoof h:\([0-9A-F]*\) .*/\1/p' "$WORK/objects.out")"
[ -n "$roof" ] || fail "LIST names no roof: $(cat "$WORK/objects.out")"
sed -n '/^Select objects: \[select class:QelDbRoof/,$p' "$WORK/objects.out" | tail -n +3 |
  grep -v -e '^  extents ' -e '^  [A-ZÄÖÜ][^:]*: ' | grep -v '^QelDbRoof ' |
  sed -E "s/h:$roof\$/h:R/; s/ h:[0-9A-F]+ / h:H /" > "$WORK/objects.txt"
cat > "$WORK/objects-want.txt" <<'LISTED'
  volume 9.05
ZevaDbAreaRoom h:H layer "0"
  number "01"
  name "STANDARD"
  storey "Erdgeschoss"
  area 50.46
  perimeter 29.00
  height 2.80
  volume 141.29
ZevaDbAreaRoom h:H layer "0"
  number "02"
  name "STANDARD"
  storey "Erdgeschoss"
  area 41.76
  perimeter 27.00
  height 2.80
  volume 116.93
ZevaDbAreaRoom h:H layer "0"
  number "03"
  name "STANDARD"
  storey "1. Obergeschoss"
  area 93.09
  perimeter 38.80
  height 2.60
  volume 242.03
ZevaDbRoomGroup h:H layer "0"
  number "01"
  name "STANDARD"
  storey "Erdgeschoss"
  members 2: 01, 02
  area 92.22
  living area 92.22
  perimeter 56.00
ZevaDbFloorArea h:H layer "0"
  gross floor area 105.09
  construction floor area 12.87
  net floor area 92.22
ZevaDbDormer h:H layer "A-Dormer"
  type "Satteldachgaube"
  roof h:R
  base (42.00, 9.93, 2.80)
  width 2.00
  height 1.00
LISTED
diff "$WORK/objects-want.txt" "$WORK/objects.txt" > "$WORK/objects.diff" ||
  fail "LIST of the product's objects: $(cat "$WORK/objects.diff")"
# A room made twice at one place (two points in one room) says so in its listing, naming the
# other room; the room beside them does not.
printf '@load ZevaAreasUi\nZEVA_AREA_ROOM\n23,14\n24,14\n29,14\n\nLIST\n@select class:ZevaDbAreaRoom\n\n' > "$WORK/twice.kvs"
korvex --load ZevaBaseDb --load ZevaQuantitiesDb --open 'C:\objects.dwg' --script "$WORK/twice.kvs" \
  > "$WORK/twice.out" 2> "$WORK/twice.err" || fail "LIST of rooms made twice: $(cat "$WORK/twice.err")"
warned="$(awk '/^ZevaDbAreaRoom h:/ { room++ } /^  number / { number[room] = $2 }
  /^  warning: / { print number[room] " " $0 }' "$WORK/twice.out")"
[ "$warned" = '"01"   warning: room "02" has the same outline: its area is counted twice
"02"   warning: room "01" has the same outline: its area is counted twice' ] ||
  fail "rooms made twice: $warned"
# A shadow lists the light it was cast in and the area its hatches cover. A box 2.00 x 1.50,
# 2.50 high, off the origin, in a distant light of a direction of one's own: its shadow on the
# ground is its footprint stretched away from the light by 2.50 / tan(the light's elevation).
#   From the south at 45° (0, -1, 1): north by 2.50, 2.00 x (1.50 + 2.50) = 8.00.
#   From the east at 45° (1, 0, 1): west by 2.50, (2.00 + 2.50) x 1.50 = 6.75.
#   From the south, tan elevation 2 (0, -1, 2): north by 1.25, 2.00 x (1.50 + 1.25) = 5.50.
printf 'units metres\nmass box 16 3 0 2 1.5 2.5\n' > "$WORK/box.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/box.scene" "$WORK/c/box.dwg" > /dev/null
for light in "0 -1 1|(0.00, -0.71, 0.71)|8.00" "1 0 1|(0.71, 0.00, 0.71)|6.75" "0 -1 2|(0.00, -0.45, 0.89)|5.50"; do
  IFS='|' read -r direction towards area <<< "$light"
  read -r x y z <<< "$direction"
  cat > "$WORK/shadow.kvs" <<KVS
@load ZevaShadowUi
@msgbox yes if "Der Stil wurde geändert. Änderungen speichern?"
@dialog ZevaShadowUi:1000 { select 1013 0; set 1012 "$x"; set 1015 "$y"; set 1016 "$z"; check 1018; ok }
ZEVA_SHADOW
@select all
LIST
@select class:KvDbBlockReference

KVS
  korvex --open 'C:\box.dwg' --script "$WORK/shadow.kvs" > "$WORK/shadow.out" 2> "$WORK/shadow.err" ||
    fail "LIST of a shadow ($direction): $(cat "$WORK/shadow.err")"
  listed="$(sed -n '/^KvDbBlockReference h:/,$p' "$WORK/shadow.out" | grep -E '^  (block|description|hatches) ' | paste -sd'|')"
  [ "$listed" = "  block \"Schatten1\" at (0.00, 0.00, 0.00)|  description \"Fernlicht aus der Richtung $towards\"|  hatches 1, area $area" ] ||
    fail "the shadow in the light $direction: $listed"
done
# The box of what an object is, in the world: a slab by its body (its plan display draws at one
# height), polylines drawn in upright planes by their world points.
#   The slab 0.20 thick on z 2.50 over (20, -5)-(30, 3): z 2.50 to 2.70.
#   A section line across x at y 4 through (-1, 0.7), (5, 2.5), (11, 0.7): length 2 sqrt(6^2 +
#   1.8^2) = 12.53; one across y at x 36 through (-13, 2), (-9, 6), (-5, 2): 2 sqrt(4^2 + 4^2) =
#   11.31; one slanting 3-4-5 in plan through (50, 0, 1), (53, 4, 3), (56, 8, 1): 2 sqrt(5^2 + 2^2)
#   = 10.77.
cat > "$WORK/boxes.scene" <<'SCENE'
units metres
slab 2.5 0.2 20 -5 30 -5 30 3 20 3
sectionpline -1 4 0.7 5 4 2.5 11 4 0.7
sectionpline 36 -13 2 36 -9 6 36 -5 2
sectionpline 50 0 1 53 4 3 56 8 1
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/boxes.scene" "$WORK/c/boxes.dwg" > /dev/null
printf '@open C:\\boxes.dwg\nLIST\n@select all\n\n' > "$WORK/boxes.kvs"
korvex --script "$WORK/boxes.kvs" > "$WORK/boxes.out" 2> "$WORK/boxes.err" || fail "LIST boxes: $(cat "$WORK/boxes.err")"
sed -n '/^Select objects: \[select all\]/,$p' "$WORK/boxes.out" | sed -E 's/ h:[0-9A-F]+ .*//' |
  grep -E '^[A-Za-z]|^  (extents|length) ' | grep -v '^Select' > "$WORK/boxes.txt"
cat > "$WORK/boxes-want.txt" <<'LISTED'
QelDbSlab
  extents (20.00, -5.00, 2.50) to (30.00, 3.00, 2.70)
KvDbPolyline
  extents (-1.00, 4.00, 0.70) to (11.00, 4.00, 2.50)
  length 12.53
KvDbPolyline
  extents (36.00, -13.00, 2.00) to (36.00, -5.00, 6.00)
  length 11.31
KvDbPolyline
  extents (50.00, 0.00, 1.00) to (56.00, 8.00, 3.00)
  length 10.77
LISTED
diff "$WORK/boxes-want.txt" "$WORK/boxes.txt" > "$WORK/boxes.diff" || fail "LIST boxes: $(cat "$WORK/boxes.diff")"
echo "list: ok"
