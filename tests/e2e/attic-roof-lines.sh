#!/usr/bin/env bash
# End to end: an attic whose gable walls follow the roof. A one-storey house on the centre lines
# 0..10 x 0..8 (walls 0.30, the knee walls south and north 2.00 high) under a saddle roof on the
# outline -0.15..10.15 x -0.15..8.15 at plate 2.00, gables east and west; a free wall beside it.
# The user types WALLROOFLINE on the gable walls and the free wall, picks the roof and saves; the
# drawing reopened goes the area road, and the room workbook, the room XML and bill, the building-part
# workbook and the take-off records read back the figures under the roof.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/attic/c/out/Gaeb"
cd "$WORK/attic"

# house SLOPE GABLEHEIGHT: the scene (walls 1 to 4 the house, 5 the free wall).
house() {
  printf '%s\n' "units metres" "storey 0" "wall 0 0 10 0 0.3 2" "wall 10 0 10 8 0.3 $2" "wall 10 8 0 8 0.3 2" \
    "wall 0 8 0 0 0.3 $2" "wall 14 0 18 0 0.3 2.5" "roof 2 $1 gable $1 gable -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15"
}
# Each case: name, slope, height the gable walls are drawn, then the figures.
#   The gable walls' roof line: the underside above their centre line, which ends 0.15 inside the
#   eaves and crosses the ridge y = 4 (4.15 from either eave): 2 + 0.15 tan a at the ends,
#   2 + 4.15 tan a at the ridge. A wall drawn 4.40 high is cut down to it, one drawn 2.00 raised.
#   The take-off measures each gable wall on its centre-line length 8.00: L h + L^2 / 4 tan a
#   with h = 2 + 0.15 tan a, volume x 0.30.
#     30: 8 x 2.086603 + 16 x 0.577350 = 16.692820 + 9.237604 = 25.930424; volume 7.779127.
#     45: 8 x 2.15 + 16 = 33.20; volume 9.96.
#   The walls' sheet: the knee walls 2 x 10.00 x 2.00 = 40.00 and the free wall 4.00 x 2.50 =
#   10.00 (no roof above it: it keeps its top), so 30: 50 + 51.860849 = 101.86; 45: 50 + 66.40 =
#   116.40.
#   The room 9.70 x 7.70 = 74.69 between the wall faces. Its gable faces reach from 0.30 to 8.00
#   from the eave line (the faces 7.70 long), up to the underside 2 + d tan a, so each is
#   2 x int_0.30^4.15 (2 + d tan a) dd = 15.40 + tan a (4.15^2 - 0.30^2) = 15.40 + 17.1325 tan a:
#     30: 15.40 + 9.891452 = 25.291452; 45: 15.40 + 17.1325 = 32.5325 (the row 32.53).
#   A face's height is its highest point above the room's floor: the underside at the ridge,
#   2 + 4.15 tan a, 30: 2 + 2.396004 = 4.396004 (the bill's three decimals 4.396; the workbook's
#   and the room XML's two, 4.40), 45: 2 + 4.15 = 6.15 (the bill 6.150, its area 32.533).
#   The knee-wall faces 9.70 x 2.00 = 19.40; the room's walls 30: 38.80 + 50.582904 = 89.38,
#   45: 38.80 + 65.065 = 103.865, which the summary, adding the faces in floating point, shows as
#   103.86. The ceiling is the roof over the room: 74.69 / cos a, 30: 86.244583; 45: 105.627611.
while read -r name slope gable bpwall bpvol sheet top face walls ceiling xmltop billtop billface; do
  house "$slope" "$gable" > "$name.scene"
  "$PRODUCT/Bin/kvmksample" "$name.scene" "c/$name.dwg" > /dev/null || fail "$name: the house was not built"
  # The user's command: the gable walls and the free wall, then the roof; the drawing saved.
  printf '%s\n' "WALLROOFLINE" "@select class:QelDbWall#2,class:QelDbWall#4,class:QelDbWall#5" "" \
    "@pick class:QelDbRoof#1 @ 5,4" "@save" > "$name-line.kvs"
  run "$name-line.kvs" "$name-line" "c/$name.dwg"
  grep -q "^Wall [0-9A-F]*: no face of the roof lies above the wall; its top stays\.$" "$name-line.txt" ||
    fail "$name: the free wall is not said to keep its top"
  grep -q "^2 wall(s) follow the roof\." "$name-line.txt" || fail "$name: not two walls follow the roof"
  # The reopened drawing: the take-off's records, the road and both workbooks.
  after=$(printf '%s\n' LIST "@select class:ZevaDbAreaRoom" "" "@load KvDemoPartRecords" PARTRECORDS)
  road "0|Erdgeschoss|R0.01|5,4|1-4|3,-0.15|2,6|yes|" > "$name.kvs"
  { echo "$after"
    printf 'AREASXMLFOLDER\nC:\\out\\\nZEVA_XML_OUTPUT\n'
    printf '%s\n' "@load ZevaQuantitiesUi" "@load KvDemoQuantitiesUi" ROOMQNTWORKBOOK ZEVA_ROOMQUANTITIES \
      QNTUIBPWORKBOOK ZEVA_BPQUANTITIES "@load ZevaGaebExportDb" "@load ZevaGaebExportUi" "@load KvDemoTenderUi" \
      TENDERUISETTING Area_Eval GAEBPath 'C:\out\Gaeb\'
    roomcalc
    printf '%s\n' "@msgbox ok" "@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 \"Mein Haus\"; \
set 1040 \"EUR Euro\"; check 1073; click 1074; ok }" ZEVA_GAEB_OUTPUT; } >> "$name.kvs"
  run "$name.kvs" "$name" "c/$name.dwg"
  records=$(awk '/^[^ ]/ { wall = /^Wall h:/ } wall && /^  (area|volume) / { printf "%s%s", (n++ % 2 ? " " : (n > 1 ? "; " : "")), $2 }' \
    "$name.txt")
  expect "$records" "20.000 6.000; $bpwall $bpvol; 20.000 6.000; $bpwall $bpvol; 10.000 3.000" \
    "$name: the walls' take-off records (area, volume) in the reopened drawing"
  expect "$(partfigures "$name")" "sheet $sheet" "$name: the building-part workbook's walls"
  cells "$name/Trelvo_Massen_Räume1.xlsx" Wandflächen > "$name/wallrows.tsv"
  faces=$(awk -F'\t' '$1 == "C" && $3 ~ /^Wand[0-9]$/ { w[$2] = $3 } $1 == "K" && ($2 in w) { h[$2] = $3 }
    $1 == "M" && ($2 in w) { printf "%s%s %s %s", s, w[$2], h[$2], $3; s = "; " }' "$name/wallrows.tsv")
  expect "$faces" "Wand1 2.00 19.40; Wand2 $top $face; Wand3 2.00 19.40; Wand4 $top $face" \
    "$name: the room's wall faces (height, area)"
  expect "$(roomfaces "$name")" "room xml Wand1 2 19.4, Wand2 $xmltop $face, Wand3 2 19.4, Wand4 $xmltop $face; \
p81 Wand1 2.000 19.400, Wand2 $billtop $billface, Wand3 2.000 19.400, Wand4 $billtop $billface; " \
    "$name: the room's wall faces (height, area) in the room XML and the room bill"
  cells "$name/Trelvo_Massen_Räume1.xlsx" Zusammenfassung > "$name/summary.tsv"
  expect "$(awk -F'\t' '$1 == "A" && $3 == "R0.01" { r[$2] = 1 } $1 == "C" && ($2 in r) && $3 == "Putz" { row = $2 }
    { v[$1 "," $2] = $3 } END { print v["D," row], v["J," row] }' "$name/summary.tsv")" "$walls $ceiling" \
    "$name: the room's walls and ceiling in the summary"
  # LIST keeps the room's area and perimeter (its height is the storey band's, not the roof's).
  expect "$(listed_rooms "$name.txt" | awk '{ print $4, $5 }')" "74.69 34.80" "$name: the room as LIST gives it"
done << 'CASES'
attic30 30 4.4 25.930 7.779 101.86 4.40 25.29 89.38 86.24 4.4 4.396 25.291
attic45 45 2 33.200 9.960 116.40 6.15 32.53 103.86 105.63 6.15 6.150 32.533
CASES
echo "attic-roof-lines: gable faces 25.29 (30 degrees) and 32.53 (45 degrees) under the roof"
