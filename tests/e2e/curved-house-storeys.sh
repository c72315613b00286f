#!/usr/bin/env bash
# End to end: a house of two storeys whose east wall is a half round with a window in it, two
# plies thick, turned 20 degrees and moved to (30, -15), beside it curved walls of 270 and 90
# degrees with a window each, through the whole road (storeys-lib.sh's wholeroad): the room of each
# storey picked, the DIN 277 forms, the area XML, the room workbook, the room XML and both room
# bills, the building-part workbook, its XML and both building-part bills, each read back.
#
# curved-house-storeys.scene, as drawn before the turn: the walls 0.36 (Mauer 0.24 and Daemm 0.12
# from the left; counter-clockwise round the house the left is the inside), 2.60 high, on the
# centre lines (0,0) (8,0), the half round about (8, 3) of radius 3 to (8,6), (0,6), on 0.00 and
# again on 3.00. A window 2.00 x 1.40 (sill 0.90) at 3.71 along the half round's centre line.
#   Room between the inner faces (0.18 in): 7.82 x 5.64 + pi 2.82^2 / 2 = 44.1048 + 12.491601 =
#   56.596401 -> 56.60, perimeter 2 x 7.82 + 5.64 + pi 2.82 = 30.139291 -> 30.14. BGF on the outer
#   faces 8.18 x 6.36 + pi 3.18^2 / 2 = 52.0248 + 15.884521 = 67.909321 -> 67.91, KGF 11.312920 ->
#   11.31 (the rooms' NRF 56.60 printed: 67.91 - 56.60); BRI 67.909321 x 3.00 (floor to floor,
#   upstairs the height of the reference planes) = 203.727962 -> 203.73; building 135.82, 22.62,
#   407.46.
#   The room's walls: 7.82 x 2.60 = 20.332 twice, 5.64 x 2.60 = 14.664, the half round pi 2.82 =
#   8.859291 x 2.60 = 23.034157; the window takes from that face the arc of radius 2.82 its hole
#   cuts, a box 2.00 along the chord from the window's left edge on the centre line: with c/2 = 3
#   sin(1 / 3) = 0.981584, 2.82 (asin((2 - c/2) / 2.82) + asin(c/2 / 2.82)) = 2.044534 long, x
#   1.40 = 2.862348. The face 23.034157 - 2.862348 = 20.171809 -> 20.17 (the room XML); the room
#   20.33 + 23.03 - 2.86 + 20.33 + 14.66 = 75.49 in the workbook, 20.332 + 23.034 - 2.862 + 20.332
#   + 14.664 = 75.500 in the bills.
# The building parts, a ply between the radii R1 < R2 over the angle t, h high: area t (R1 + R2)
# / 2 x h, volume (R2^2 - R1^2) / 2 x t x h; the window takes R1 (asin((w - c/2) / R1) + asin(c/2
# / R1)) x 1.40 of its area, and that integrated over R1..R2 of its volume (below 2.50 m2 and
# 0.50 m3 nothing):
#   half round Mauer 2.82..3.06: 24.014334 - 2.862348 m2, 5.763440 - 0.685725 m3: 24.01 - 2.86 =
#     21.15, 5.76 - 0.69 = 5.07; Daemm 3.06..3.18: 25.484600 - 2.852458: 25.48 - 2.85 = 22.63,
#     3.058152 (0.342046 not deducted): 3.06. The bills, the wall as a whole: pi 3 x 2.60 =
#     24.504423 - 2.862348 = 21.642; 5.763 - 0.686 + 3.058 = 8.135.
#   270 deg, about (-8, 3) from (-5.9, 3), r 2.10, one ply 0.24, 2.50 high, the window at 4.00:
#     1.98..2.22: 24.740042 - 2.935994: 24.74 - 2.94 = 21.80 (21.804); 5.937610 - 0.700683: 5.94 -
#     0.70 = 5.24 (5.237).
#   90 deg upstairs, about (20, 0) from (32, 0), r 12, one ply 0.30, 2.75 high, the window at 8.00:
#     11.85..12.15: 51.836279 - 2.803334: 51.84 - 2.80 = 49.04 (49.033); 15.550884 - 0.840975:
#     15.55 - 0.84 = 14.71 (14.710).
#   Each storey's walls on the sheet: the half round's plies 21.15 + 22.63, the straight walls
#   2 x 2 x 20.80 + 2 x 15.60 = 114.40, and the free wall: 179.98 and 207.22, 387.20.
# LIST states each room up to the top of its own walls, 2.60 on both storeys (upstairs the free
#   wall of 2.75 stands on the same floor but bounds no room, so it does not raise the room): the
#   volume 56.596401 x 2.60 = 147.150643 -> 147.15, the figure the room's walls (2.60 high in the
#   workbook) give.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/h/c/out/Gaeb"
cd "$WORK/h"
place 20 30 -15 < "$HERE/curved-house-storeys.scene" > h.scene
mapfile -t rows < <(printf '%s\n' "0|Erdgeschoss|R0.01|4,3|1-4|3,-0.18|2,3|yes|" \
  "3.0|1. Obergeschoss|R1.01|4,3|6-9|3,-0.18|2,3|yes|" | place 20 30 -15)
after=$(printf '%s\n' LIST "@select class:ZevaDbAreaRoom" "")
wholeroad h h.scene "${rows[@]}"
expect "$(listed_rooms h.txt | sed 's/"STANDARD" //' | paste -sd';')" \
  '"R0.01" "Erdgeschoss" 56.60 30.14 2.60 147.15;"R1.01" "1. Obergeschoss" 56.60 30.14 2.60 147.15' "the rooms as LIST gives them"
expect "$(storeyfigures h Erdgeschoss "1. Obergeschoss")" "Erdgeschoss: 56.60 11.31 67.91 203.73 56.60 56.60; \
1. Obergeschoss: 56.60 11.31 67.91 203.73 56.60 56.60; building: 135.82 22.62 407.46" "the storeys in the forms"
expect "$(areaxml h)" "Erdgeschoss: R0.01 56.6 = 56.6; 1. Obergeschoss: R1.01 56.6 = 56.6; \
Erdgeschoss: NRF 56.6 KGF 11.31 BGF 67.91; 1. Obergeschoss: NRF 56.6 KGF 11.31 BGF 67.91; Erdgeschoss: BRI 203.73; \
1. Obergeschoss: BRI 203.73; building: BGF 135.82 BRI 407.46" "the area XML"
# The half round's rows of each room (name, length, height, area) and each room's sum, from the
# workbook's wall sheet, and its face in the room XML (the wall, then its sub-areas).
cells h/Trelvo_Massen_Räume1.xlsx Wandflächen > h/wallrows.tsv
expect "$(awk -F'\t' '$1 == "C" && $3 ~ /^Wand2_/ { r[$2] = 1 } { v[$1 "," $2] = $3 }
  $1 == "C" && $3 == "Summe Raum Wände" { s[$2] = 1 }
  END { for (k = 1; k <= 100; ++k) { if (k in r) printf "%s %s %s %s %s;", v["C," k], v["G," k], v["J," k], v["K," k], v["M," k]
                                     if (k in s) printf "%s;", v["M," k] } }' h/wallrows.tsv)" \
  "Wand2_W2 Gesamtfläche 8.86 2.60 23.03;Wand2_W2 Fenster1_F 2.04 1.40 -2.86;75.49;\
Wand2_W2o Gesamtfläche 8.86 2.60 23.03;Wand2_W2o Fenster1_F 2.04 1.40 -2.86;75.49;" "the room workbook's half round"
expect "$(python3 - c/out/h_rmm.xml <<'PY'
import sys
from xml.etree import ElementTree as ET
walls = [w for w in ET.parse(sys.argv[1]).getroot().iter("Wall") if w.find("SubArea[@Name='Fenster1_F']") is not None]
print("; ".join(" ".join([w.get("Area")] + [s.get("Area") for s in w.findall("SubArea")]) for w in walls))
PY
)" "20.17 23.03 2.86; 20.17 23.03 2.86" "the room XML's half round"
for format in x81 p81; do
  expect "$(roombill h | grep "^$format ")" "$format R0.01 75.500 0.000 0.000 30.139; 01 75.500 0.000 0.000 30.139; \
R1.01 75.500 0.000 0.000 30.139; 02 75.500 0.000 0.000 30.139; Raumbuch 151.000 0.000 0.000 60.278" "the room bill ($format)"
done
# The building parts: each curved wall's plies in the XML (area and volume), each storey's walls
# on the workbook's sheet, and each curved wall in both bills.
expect "$(python3 - c/out/h_btm.xml <<'PY'
import sys
from xml.etree import ElementTree as ET
print("; ".join(" ".join(f"{p.get('Area')}/{p.get('Volume')}" for p in w.iter("Ply"))
                for w in ET.parse(sys.argv[1]).getroot().iter("Wall") if w.get("Length") not in ("8", "6")))
PY
)" "21.15/5.07 22.63/3.06; 21.8/5.24; 21.15/5.07 22.63/3.06; 49.04/14.71" "the building-part XML's curved walls"
expect "$(partfigures h Erdgeschoss "1. Obergeschoss")" "Erdgeschoss 5.00 179.98; 1. Obergeschoss 5.00 207.22; sheet 387.20" \
  "the building-part workbook's storeys"
for format in x81 p81; do
  expect "$(PYTHONPATH="$HERE" python3 - "c/out/Gaeb/h_btm.$format" <<'PY'
import sys
from gaebsums import ply_sums, read_bill
sums = ply_sums(read_bill(sys.argv[1]))
print("; ".join(f"{k} {sums[k]['Fläche']} {sums[k]['Volumen']}" for k in ("Wand2_W2", "Wand5_W1", "Wand7_W2o", "Wand10_W1o")))
PY
)" "Wand2_W2 21.642 8.135; Wand5_W1 21.804 5.237; Wand7_W2o 21.642 8.135; Wand10_W1o 49.033 14.710" \
    "the building-part bill's curved walls ($format)"
done
echo "curved-house-storeys: NRF 56.60, BGF 67.91 a storey; the half round's face 20.17, its plies 21.15 / 22.63"
