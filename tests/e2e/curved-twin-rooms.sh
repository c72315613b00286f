#!/usr/bin/env bash
# End to end: two rooms on either side of one curved wall, on a storey at 3.10, the building
# turned 137 degrees and moved to (2500, -1800), through the whole road (storeys-lib.sh's
# wholeroad): both rooms picked, the DIN 277 forms, the area XML, the room workbook, the room XML
# and both room bills, the building-part workbook, its XML and both building-part bills, each
# read back.
#
# curved-twin-rooms.scene, as drawn before the turn: a straight wall (-6, 0)-(6, 0) 0.30 thick,
# an outer half round about the origin of radius 6 (0.30, faces 5.85 / 6.15) and an inner one of
# radius 3 drawn clockwise from (-3, 0) through (0, 3) to (3, 0), 0.36 thick in three plies from
# its left, which on a clockwise arc is the outside: Putz 3.16..3.18, Daemm 3.06..3.16, Mauer
# 2.82..3.06; all 2.75 high. Its ends stand on the straight wall's centre line (T joints), so
# everything of it is cut at that wall's face y = 0.15. With s(a) = a^2 acos(0.15 / a) -
# 0.15 sqrt(a^2 - 0.15^2) (the disc of radius a above y = 0.15) and l(a) = a (pi - 2 asin(0.15 /
# a)) (its arc):
#   R1.01, inside the inner wall: s(2.82) = 11.646000 -> 11.65, perimeter l(2.82) + 2 sqrt(2.82^2 -
#     0.15^2) = 8.559150 + 5.632016 = 14.191165; volume x 2.75 = 32.026500 -> 32.03.
#   R1.02, between the half rounds: s(5.85) - s(3.18) = 37.070895 -> 37.07, perimeter l(3.18) +
#     l(5.85) + 2 (sqrt(5.85^2 - 0.15^2) - sqrt(3.18^2 - 0.15^2)) = 9.690153 + 18.078284 + 5.343232
#     = 33.111670; volume 101.944961 -> 101.94.
#   NRF 48.716895 -> 48.72. The outer faces meet at the corners where the half round's outer
#     circle, carried on past the wall's ends, crosses the straight wall's outer face y = -0.15 (at
#     x = +-sqrt(6.15^2 - 0.15^2) = +-6.148170, as the plan draws them; no square corner at 6.15):
#     BGF the disc of radius 6.15 above y = -0.15, 6.15^2 acos(-0.15 / 6.15) + 0.15 x 6.148170 =
#     61.256261 -> 61.26 (the square corners would give 61.256444); KGF 12.539366 -> 12.54; BRI
#     61.256261 x 2.75 = 168.454718 -> 168.45 (square corners: 168.455221 -> 168.46).
# An opening w wide at o along a centre line of radius r is a box w long along the chord of its
# arc from its left edge on the centre line: c/2 = r sin(w / 2r), and on the radius R it cuts
# R (asin((w - c/2) / R) + asin(c/2 / R)), times its height. The door 1.26 x 2.26 (r 3): on 2.82
# 1.270725 -> 2.871840, on 3.06 1.269077 -> 2.868114, on 3.16 1.268501 -> 2.866813, on 3.18
# 1.268393 -> 2.866568. The window 2.26 x 1.385 in the outer half round (r 6): on 5.85 2.274297 ->
# 3.149901.
#   The rooms' faces: R1.01 the straight 5.632016 x 2.75 = 15.488043, the concave 8.559150 x 2.75
#     = 23.537661 less the door on 2.82: 20.665821; R1.02 the straight pieces 5.343232 x 2.75 =
#     14.693889, the door wall's convex face 9.690153 x 2.75 = 26.647922 less the door on 3.18:
#     23.781354, the outer half round's concave face 18.078284 x 2.75 = 49.715281 less the window:
#     46.565380. Workbook 15.49 + 23.54 - 2.87 = 36.16, 14.69 + 26.65 - 2.87 + 49.72 - 3.15 =
#     85.04; bills 36.154 and 85.040.
# The building parts: a ply on the radii R1 < R2 cut at y = 0.15 is l((R1 + R2) / 2) long, that x
# 2.75 its area, (s(R2) - s(R1)) x 2.75 its volume; an opening takes its cut on R1 from the area
# and that integrated over R1..R2 from the volume (below 2.50 m2 and 0.50 m3 nothing):
#   Putz 9.658737 long, 26.561526 - 2.866813 m2 (26.56 - 2.87 = 23.69), 0.531231 m3 (0.057 not
#   deducted); Daemm 9.470237, 26.043151 - 2.868114 (26.04 - 2.87 = 23.17), 2.604315 (0.287 not);
#   Mauer 8.936152, 24.574418 - 2.871840 (24.57 - 2.87 = 21.70), 5.897860 - 0.688776 (5.90 - 0.69
#   = 5.21). The wall in the XML: 3 l(3) = 9.124653 -> 9.12, 68.56 / 8.34 the plies' sums; in the
#   bills its one face 9.124653 x 2.75 - 2.866813 = 22.226 and 0.531 + 2.604 + 5.209 = 8.344.
#   The outer half round, whole (it ends at corners): 6 pi x 2.75 = 51.836279 - 3.149901 =
#   48.686377, 15.550884 - 0.944676 = 14.606208.
#   The 90 degree wall about (20, 0) of radius 2, 0.175 thick, 2.50 high, the window 1.60 x 1.60 at
#   0.75: pi / 2 x 2 x 2.50 = 7.853982 - 2.641440 (on 1.9125) = 5.212542, 1.374447 (0.461 not
#   deducted).
#   The 270 degree wall about (0, 45) of radius 19.5, 0.25 thick, 3.00 high, the window 2.00 x 1.50
#   at 30: 1.5 pi 19.5 = 91.891585 long, 275.674755 - 3.001334 = 272.673421 m2, 68.918689 -
#   0.750329 = 68.168360 m3 (workbook and XML 272.67 / 68.17); the bills add the positions as they
#   show them, 275.675 - 3.001 = 272.674 and 68.919 - 0.750 = 68.169.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/h/c/out/Gaeb"
cd "$WORK/h"
place 137 2500 -1800 < "$HERE/curved-twin-rooms.scene" > h.scene
mapfile -t rows < <(echo "3.1|1. Obergeschoss|R1.01|0,1.5 0,4.5|1-3|0,-0.15|0,1|yes|" | place 137 2500 -1800)
after=$(printf '%s\n' LIST "@select class:ZevaDbAreaRoom" "")
wholeroad h h.scene "${rows[@]}"
expect "$(listed_rooms h.txt | sed 's/"STANDARD" //' | paste -sd';')" \
  '"R1.01" "1. Obergeschoss" 11.65 14.19 2.75 32.03;"R1.02" "1. Obergeschoss" 37.07 33.11 2.75 101.94' "the rooms as LIST gives them"
expect "$(storeyfigures h "1. Obergeschoss")" "1. Obergeschoss: 48.72 12.54 61.26 168.45 48.72 48.72; \
building: 61.26 12.54 168.45" "the storey in the forms"
expect "$(areaxml h)" "1. Obergeschoss: R1.01 11.65 R1.02 37.07 = 48.72; 1. Obergeschoss: NRF 48.72 KGF 12.54 BGF 61.26; \
1. Obergeschoss: BRI 168.45; building: BGF 61.26 BRI 168.45" "the area XML"
# The room workbook's wall rows (room, name, part, length, height, area) and each room's sum.
cells h/Trelvo_Massen_Räume1.xlsx Wandflächen > h/wallrows.tsv
expect "$(awk -F'\t' '$1 == "C" && $3 ~ /^Wand/ { r[$2] = 1 } { v[$1 "," $2] = $3 }
  $1 == "C" && $3 == "Summe Raum Wände" { s[$2] = 1 }
  END { for (k = 1; k <= 100; ++k) { if (k in r) printf "%s %s %s %s %s %s;", v["A," k], v["C," k], v["G," k], v["J," k], v["K," k], v["M," k]
                                     if (k in s) printf "%s;", v["M," k] } }' h/wallrows.tsv)" \
  "R1.01 Wand1_W1 Gesamtfläche 5.63 2.75 15.49;R1.01 Wand2_W3 Gesamtfläche 8.56 2.75 23.54;R1.01 Wand2_W3 Tür1_T 1.27 2.26 -2.87;36.16;\
R1.02 Wand1_W1 Gesamtfläche 5.34 2.75 14.69;R1.02 Wand2_W3 Gesamtfläche 9.69 2.75 26.65;R1.02 Wand2_W3 Tür1_T 1.27 2.26 -2.87;\
R1.02 Wand3_W1 Gesamtfläche 18.08 2.75 49.72;R1.02 Wand3_W1 Fenster1_F 2.27 1.39 -3.15;85.04;" "the room workbook's walls"
expect "$(python3 - c/out/h_rmm.xml <<'PY'
import sys
from xml.etree import ElementTree as ET
print("; ".join(" ".join([w.get("Area")] + [s.get("Area") for s in w.findall("SubArea")])
                for w in ET.parse(sys.argv[1]).getroot().iter("Wall")))
PY
)" "15.49 15.49; 20.67 23.54 2.87; 14.69 14.69; 23.78 26.65 2.87; 46.57 49.72 3.15" "the room XML's walls"
for format in x81 p81; do
  expect "$(roombill h | grep "^$format ")" "$format R1.01 36.154 0.000 0.000 14.191; R1.02 85.040 0.000 0.000 33.112; \
01 121.194 0.000 0.000 47.303; Raumbuch 121.194 0.000 0.000 47.303" "the room bill ($format)"
done
# The door on each face in the GAEB DA XML room bill: its length on the arc and its area, the
# concave face's (2.82) larger than the convex face's (3.18).
expect "$(python3 - c/out/Gaeb/h_rmm.x81 <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
print(";".join(f"{m.group(1)} {m.group(2)}" for m in re.finditer(r"Tür1_T</span>.*?Länge: ([0-9.]+) m.*?<Qty>([0-9.]+)</Qty>", text)))
PY
)" "1.271 2.872;1.268 2.867" \
  "the door on the room bill's two faces"
# The building parts: the three plies' rows (ply, length, area, volume; the door's area and
# volume), the XML's curved walls (length, plies' area / volume) and the bills' curved walls.
cells h/Trelvo_Massen_Bauteile1.xlsx Wände > h/parts.tsv
expect "$(awk -F'\t' '{ v[$1 "," $2] = $3 } END { for (k = 10; k <= 60; ++k) if (v["B," k] == "W3")
  printf "%s %s %s %s %s;", v["E," k], v["H," k], v["L," k], v["N," k], v["P," k] }' h/parts.tsv)" \
  "1. Putz Bauteilfläche 9.66 26.56 0.53;1. Putz Tür1_T 1.26 -2.87 ---;2. Daemm Bauteilfläche 9.47 26.04 2.60;\
2. Daemm Tür1_T 1.26 -2.87 ---;3. Mauer Bauteilfläche 8.94 24.57 5.90;3. Mauer Tür1_T 1.26 -2.87 -0.69;" \
  "the building-part workbook's three plies"
expect "$(python3 - c/out/h_btm.xml <<'PY'
import sys
from xml.etree import ElementTree as ET
print("; ".join(w.get("Length") + " " + " ".join(f"{p.get('Area')}/{p.get('Volume')}" for p in w.iter("Ply"))
                for w in ET.parse(sys.argv[1]).getroot().iter("Wall") if w.get("Length") != "12"))
PY
)" "18.85 48.69/14.61; 9.12 23.69/0.53 23.17/2.6 21.7/5.21; 91.89 272.67/68.17; 3.14 5.21/1.37" \
  "the building-part XML's curved walls"
for format in x81 p81; do
  expect "$(PYTHONPATH="$HERE" python3 - "c/out/Gaeb/h_btm.$format" <<'PY'
import sys
from gaebsums import ply_sums, read_bill
sums = ply_sums(read_bill(sys.argv[1]))
print("; ".join(f"{k} {sums[k]['Fläche']} {sums[k]['Volumen']}" for k in ("Wand2_W1", "Wand3_W3", "Putz", "Daemm", "Mauer", "Wand4_W5", "Wand5_W5")))
PY
)" "Wand2_W1 48.686 14.606; Wand3_W3 22.226 8.344; Putz 23.695 0.531; Daemm 23.175 2.604; Mauer 21.702 5.209; Wand4_W5 272.674 68.169; Wand5_W5 5.213 1.374" \
    "the building-part bill's curved walls ($format)"
done
echo "curved-twin-rooms: R1.01 11.65 and R1.02 37.07 either side of a clockwise wall of three plies, BGF 61.26"
