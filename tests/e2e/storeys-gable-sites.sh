#!/usr/bin/env bash
# End to end: a house of three storeys on a T with a curved wall on the ground floor, its top
# storey set back under two gable roofs joined into one composite roof, through the whole road
# (storeys-lib.sh's wholeroad) beside the origin, in surveyor's coordinates and turned far out;
# every storey's figures read back from the written files, every file of the far house against
# the near one's.
#
# storeys-road-t.scene: walls 0.30 on the centre lines of the T (0,0) (12,0) (12,6) (8,6) (8,10)
# (4,10) (4,6) (0,6), 44 m; between their faces the bar 11.70 x 5.70 = 66.69 and the stem
# 3.70 x 4.00 = 14.80, 81.49; the outline 12.30 x 6.30 + 4.30 x 4.00 = 77.49 + 17.20 = BGF 94.69,
# the outer walls 13.20.
#   Erdgeschoss on 0.00 (walls 2.60, slab 2.60..2.80): a curved wall 0.10 from (3,0) to (3,6),
#   bulge 0.25, bowing east: radius 6.375 about (-2.625, 3); its faces r = 6.325 and R = 6.425
#   cross the faces y = 0.15 and 5.85 (2.85 off the centre's line) at x = -2.625 + sqrt(r^2 -
#   2.85^2) = 3.021514 and 3.133309; arcs r 2 asin(2.85 / r) = 5.912981, R 5.905718; segments
#   r^2 / 2 (t - sin t) = 2.607237 and 2.560938.
#   R0.01 (west) 5.70 x 2.871514 = 16.367632 + 2.607237 = 18.974870, perimeter 2 x 2.871514 +
#   5.70 + 5.912981 = 17.356010; R0.02 (east, with the stem) 5.70 x 8.716691 + 14.80 = 64.485137
#   - 2.560938 = 61.924199, perimeter 8.716691 + 5.70 + 4.00 + 4.00 + 3.70 + 4.00 + 1.016691 +
#   5.905718 = 37.039100. NRF 80.899068, KGF 94.69 - 80.899068 = 13.790932. The NRF form prints
#   each room's shapes so that they add up to the room's figure (2.60 + 16.37 = 18.97, 64.48 -
#   2.56 = 61.92: 80.89, as the living area's 18.97 + 61.92, and so does the area XML's story
#   total). The BGF form and the XML's floor areas compute NRF as BGF - KGF: it is the rooms'
#   printed 80.89 too (the walls' printed 13.79 would give 80.90), and KGF prints what the BGF
#   measured on its outline leaves, 94.69 - 80.89 = 13.80 (the curved wall's 0.590932, rounded
#   furthest down, printed 0.60).
#   BRI 94.69 x 2.80 = 265.132.
#   Walls x 2.60 row by row: R0.01 7.466 + 14.820 + 7.466 + 15.374 = 45.126 (the workbook's shown
#   rows 45.13); R0.02 22.663 + 14.820 + 3 x 10.400 + 9.620 + 2.643 + 15.355 = 96.301 (96.29).
#   1. Obergeschoss on 2.80 (walls 2.70, slab 5.50..5.70), a straight inner wall 0.10 at x = 3:
#   R1.01 2.80 x 5.70 = 15.96 (17.00), R1.02 8.80 x 5.70 + 14.80 = 64.96 (8.80 + 5.70 + 4.00 +
#   4.00 + 3.70 + 4.00 + 1.10 + 5.70 = 37.00); NRF 80.92, KGF 13.20 + 0.57 = 13.77; BRI 94.69 x
#   2.90 = 274.601; walls 45.90 and 99.90.
#   Dachgeschoss on 5.70, set back to the bar (walls 0..12 x 0..6, 0.60 high): R2.01 11.70 x
#   5.70 = 66.69 (34.80; walls x 0.60 = 20.88), BGF 77.49, KGF 10.80. Its roof: a saddle roof of
#   30 degrees, 0.20 thick, eaves at 6.30 on x = -0.15 and 12.15, gables south and north, joined
#   by ZEVA_COMPROOF with a carport's saddle roof (14..18 x 0..4, 30 degrees, eaves 2.40 on y = 0
#   and 4) that it does not touch. The underside is 0.60 + d tan 30 above the floor at the
#   distance d from the nearer eave: 1 m at d = 0.40 / tan 30 = 0.692820 (x = 0.542820), 2 m at
#   d = 1.40 / tan 30 = 2.424871 (x = 2.274871), and as far in from the east eave. Zones picked
#   once on each slope: below 1 m the bands 0.392820 x 5.70 = 2.239074 on each side, left out; 1 m
#   to 2 m the bands sqrt 3 x 5.70 = 9.872690 on each side, counted half: living area 66.69 -
#   4.478148 - 9.872690 = 52.339162 (the form 52.34; the area XML takes half of each band as it
#   states it, 9.87: 66.69 - 2 x 2.24 - 2 x 9.87 / 2 = 52.34, not 2 x 4.94 off, 52.33). BRI up
#   to the roof's upper side, 0.60 + 0.20 / cos 30 = 0.830940 + d tan 30 above the floor over
#   the outline 12.30 x 6.30: 6.30 x (12.30 x 0.830940 + tan 30 x 6.15^2) = 6.30 x (10.220563 +
#   21.836831) = 201.961581. Ceiling the two faces over the room, 66.69 / cos 30 = 77.006979.
#   The building: BGF 266.87, KGF 13.80 + 13.77 + 10.80 = 38.37, BRI 265.13 + 274.60 + 201.96 =
#   741.69.
# The 2. BV form closes each room with its living area as the area XML and the stamp state it
#   (each share of the part as shown, the sum shown once), and its rows add up to it: where each
#   shape's own rounding misses the total, the cent goes to the shape rounding moved furthest the
#   other way. R0.01 2.60 + 16.37 = 18.97 (2.607237 shown 2.61, 0.002763 over); R0.02 -2.56 +
#   14.80 + 49.68 = 61.92 (8.716691 x 5.70 = 49.685139 shown 49.69, 0.004861 over); the attic
#   66.69 - 2.24 - 2.24 - 4.93 - 4.94 = 52.34 (each half band 4.936345 shown -4.94, 0.003655 past
#   it, the first of the two taking the cent). The sheet's living area adds the rooms' totals:
#   18.97 + 61.92 + 15.96 + 64.96 + 52.34 = 214.15.
# The building parts: walls ground 44 x 2.60 = 114.40 + the curved wall's centre line between the
#   faces y 0.15 and 5.85 it runs into at both ends (T's), 2 x 6.375 asin(2.85 / 6.375) = 5.909301 x
#   2.60 = 15.364 (129.764, 9 walls; on to the walls' centre lines, 16.242, the overlaps counted
#   twice; the bills' record, its middle surface cut at the T's, 15.364, 129.764), upper (44 + 6) x 2.70 = 135.00 (9), top 36 x 0.60 = 21.60 (4), the sheet 286.36; slabs 2 x 94.69 = 189.38 on the ground floor,
#   94.69 upstairs; the composite roof's top (77.49 + 16) / cos 30 = 89.477745 + 18.475209 =
#   107.953 on the top storey.
# Before, the zones under the joined gable roofs were a sliver of one slope (its section's strip)
# and the rest of the room: with these picks the attic's living area came out -64.45, wherever
# the house stood; and the band from 1 m to 2 m reached out to the roof's gable edges (6.30, not
# 5.70, long).
# The turned house (35 degrees about the origin, moved to (700,000, 5,300,000)) takes the same
# picks, turned with it, and gives every figure the same. Before, its roof's height lines were
# measured from the ground slab (the carport's corners lie in the plan box of the attic floor,
# turned, though not over it): no line, and every pick refused.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/storeys-gable/c/out/Gaeb"
cd "$WORK/storeys-gable"

# rows ZONES ANGLE DX DY: the road's rows, the attic's zone picks ZONES.
rows() {
  local zones="$1"
  shift
  printf '%s\n' "0|Erdgeschoss|R0.01|1.5,3 8,3|1-9|6,-0.15|6,8|yes|" \
    "2.8|1. Obergeschoss|R1.01|1.5,3 8,3|10-18|6,-0.15|6,8|yes|" "5.7|Dachgeschoss|R2.01|6,3|19-22|6,-0.15|6,3|yes|$zones" |
    place "$@"
}
before=$(printf '%s\n' "@load ZevaRoofDb" "@load ZevaRoofUi" ZEVA_COMPROOF "@pick class:QelDbRoof#1" "@pick class:QelDbRoof#2")
# The living area once more on the 2. BV form, after the road's own forms.
after=$(printf '%s\n' '@dialog ZevaAreasUi:1011 { select 1344 0; check 1158; check 1162; page 1; select 1168 "Wohnflaeche_II_BV.xlt"; click 1167; ok }' ZEVA_AREA_EVAL)
forms="Erdgeschoss: 80.89 13.80 94.69 265.13 80.89 80.89; 1. Obergeschoss: 80.92 13.77 94.69 274.60 80.92 80.92; \
Dachgeschoss: 66.69 10.80 77.49 201.96 66.69 LIVING; building: 266.87 38.37 741.69"
xml="Erdgeschoss: R0.01 18.97 R0.02 61.92 = 80.89; 1. Obergeschoss: R1.01 15.96 R1.02 64.96 = 80.92; \
Dachgeschoss: R2.01 66.69 = 66.69; Erdgeschoss: NRF 80.89 KGF 13.8 BGF 94.69; 1. Obergeschoss: NRF 80.92 KGF 13.77 \
BGF 94.69; Dachgeschoss: NRF 66.69 KGF 10.8 BGF 77.49; Erdgeschoss: BRI 265.13; 1. Obergeschoss: BRI 274.6; \
Dachgeschoss: BRI 201.96; building: BGF 266.87 BRI 741.69"
rooms="R0.01 45.13 18.97 18.97 17.36;R0.02 96.29 61.92 61.92 37.04;R1.01 45.90 15.96 15.96 17.00;\
R1.02 99.90 64.96 64.96 37.00;R2.01 20.88 66.69 77.01 34.80;"
bill="R0.01 45.126 18.975 18.975 17.356; R0.02 96.301 61.924 61.924 37.039; 01 141.427 80.899 80.899 54.395; \
R1.01 45.900 15.960 15.960 17.000; R1.02 99.900 64.960 64.960 37.000; 02 145.800 80.920 80.920 54.000; \
R2.01 20.880 66.690 77.007 34.800; 03 20.880 66.690 77.007 34.800; Raumbuch 308.107 228.509 238.826 143.195"
parts="Erdgeschoss 9.00 129.76; 1. Obergeschoss 9.00 135.00; Dachgeschoss 4.00 21.60; sheet 286.36"
partbill="Erdgeschoss 129.764; 1. Obergeschoss 135.000; Dachgeschoss 21.600; Erdgeschoss 189.380; 1. Obergeschoss 94.690; \
Dachgeschoss 107.953"
# iibv NAME: the 2. BV form's first sheet: each room's total ("Summe" in the name column, the
# area in the last), the attic's rows, the sheet's living area.
iibv() {
  PYTHONPATH="$HERE" python3 - "$1" <<'PY'
import glob, sys
from xlsxcells import sheet_cells
c = sheet_cells(sorted(glob.glob(sys.argv[1] + "/Wohnflaeche_II_BV*.xlsx"))[0], "Wohnfläche II. BV")
rows = sorted({r for _, r in c})
out, room, attic = [], None, []
for r in rows:
    if str(c.get(("A", r), "")).startswith("R"):
        room = c[("A", r)]
    if room == "R2.01" and isinstance(c.get(("K", r)), float) and c.get(("H", r)) != "Summe":
        attic.append(f"{c[('K', r)]:.2f}")
    if c.get(("H", r)) == "Summe" and room:
        out.append(f"{room} {c[('K', r)]:.2f}")
        room = None
living = [c[("K", r)] for r in rows if c.get(("J", r)) == "Wohnfläche"]
print("; ".join(out) + f"; attic rows {' '.join(attic)}; sheet {living[-1]:.2f}")
PY
}
iibvfigures="R0.01 18.97; R0.02 61.92; R1.01 15.96; R1.02 64.96; R2.01 52.34; attic rows 66.69 -2.24 -2.24 -4.93 -4.94; \
sheet 214.15"
# xmlliving NAME ROOM: the living area the area XML states for ROOM.
xmlliving() {
  python3 - "c/out/$1_fla.xml" "$2" <<'PY'
import sys
from xml.etree import ElementTree as ET
for r in ET.parse(sys.argv[1]).getroot().iter("Room"):
    if r.get("Number") == sys.argv[2]:
        print(r.find("TotalRoom/TotalArea[@Type='Living Area']").get("Total"))
PY
}
# Per site: name, turn, move, the attic's zone picks, its living area.
while IFS='|' read -r at a x y zones living; do
  place "$a" "$x" "$y" < "$HERE/storeys-road-t.scene" > "t-$at.scene"
  mapfile -t road < <(rows "$zones" "$a" "$x" "$y")
  wholeroad "t-$at" "t-$at.scene" "${road[@]}"
  where="the house at $x / $y turned $a"
  expect "$(storeyfigures "t-$at" Erdgeschoss "1. Obergeschoss" Dachgeschoss)" "${forms/LIVING/$living}" "$where: the forms"
  expect "$(areaxml "t-$at")" "$xml" "$where: the area XML"
  expect "$(xmlliving "t-$at" R2.01)" "$living" "$where: the attic's living area in the area XML"
  expect "$(iibv "t-$at")" "$iibvfigures" "$where: the 2. BV form"
  expect "$(roomrows "t-$at/Trelvo_Massen_Räume1.xlsx" "R0.01 R0.02 R1.01 R1.02 R2.01")" "$rooms" "$where: the room workbook"
  expect "$(roombill "t-$at")" "x81 $bill
p81 $bill" "$where: the room bills"
  expect "$(partfigures "t-$at" Erdgeschoss "1. Obergeschoss" Dachgeschoss)" "$parts" "$where: the building-part workbook"
  expect "$(partbills "t-$at")" "x81 $partbill
p81 $partbill" "$where: the building-part bills"
  [ "$at" != east ] || samefiles t-near t-east
done << 'SITES'
near|0|0|0|0.3,5 11.7,5 1.5,5* 10.5,5*|52.34
east|0|3500000|5800000|0.3,5 11.7,5 1.5,5* 10.5,5*|52.34
turned|35|700000|5300000|0.3,5 11.7,5 1.5,5* 10.5,5*|52.34
SITES
# The same house with a gable dormer and a roof window on the joined roofs, beside the origin and
# at 3,500 / 5,800 km, and each of the gable and the shed dormer on the joined roofs and on the
# plain gable roof (not joined) at both sites: the dormer (insertion height 0.30) on the west slope, its base line from
# (1,4) to (1,2), stands on the roof where its upper side is 0.30 above the eaves' 6.30, at
# 6.60: x = -0.15 + (0.30 - 0.20 / cos 30) / tan 30 = -0.030385; its side walls (0.24, on y = 2
# and 4) are made down to the working elevation, 0, through every storey below. The roof window
# at (11,3) on the east slope. The dormer's walls stand on the attic's roof: the rooms of the
# storeys below keep every figure they have without the dormer (above); the floor areas are the
# outline's, as without the dormer. Before, R0.01 and R1.01 each lost two dormer-wall sub-areas, 0.24 x 1.97 (18.03,
# 15.02: the bills' 18.031 and 15.016 against ceilings of 18.975 and 15.960), and the attic's
# gross volume was 77.49 x 0.90 = 69.74 (6.60 - 5.70, the storey's top taken at the dormer's
# walls). The attic's room's area and the dormer's roof in the take-off are not checked
# against a figure here.
# The attic's ceiling, the joined roofs' underside over the room: 66.69 / cos 30 = 77.006979
# less the dormer's opening and the roof window's. The dormer's body reaches out to its side
# walls' centre lines (s = |y - 3| <= 1.12) and back to where its roof's underside, 8.60 - s,
# meets the underside z = 6.30 + (x + 0.15) tan 30, at x = (2.30 - s) / tan 30 - 0.15: over the
# room (x >= 0.15) 2 x the integral over s of 0..1.12 of ((2.30 - s) / tan 30 - 0.30) = 6.078841
# in plan, 7.019241 on the slope; the roof window 1.10 x 1.10 = 1.21 on the slope: 68.777738,
# as under the plain roof with the same dormer. Before, the joined roofs' top faces were
# measured: the opening is smaller there, where the dormer's roof meets the roof's top (2.069060
# - s for 2.30 - s: 5.984630 on the slope), 69.812. The room looks up into the dormer through
# the opening: its ceiling there is the upper side of the space the dormer cuts out of the roof,
# the dormer roof's underside 8.60 - s (45 degrees), over the room less the dormer's walls
# (between their inner faces, s <= 1), out to where it meets the roof's underside: 2 x the
# integral over s of 0..1 of ((2.30 - s) / tan 30 - 0.30) = 5.635383 in plan, x sqrt 2 =
# 7.969635: the ceiling 76.747373, the same under the plain roof. Before, the dormer's ceiling
# was left out (68.778), and under the plain roof far out the roof's own underside too (only
# the dormer's 7.970 was left once the dormer's was added: the room's prism was cut with the
# roof in site coordinates).
# The shed dormer (a new user's 20 degrees, its roof 0.10 thick, 0.10 past the base line's ends)
# on the same base line: its underside z = 7.60 + (x - x0) tan 20 (x0 = -0.030385), its top
# 0.10 / cos 20 higher, meets the roof's top 6.530940 + (x + 0.15) tan 30 at x_r = 5.154813, the
# dormer's highest point 9.593676; its side walls (inner faces y = 2 and 4) run back to where its
# underside meets the roof's top, x_w = 4.656089 (LIST: 4.69 long). Its opening (between the
# walls' centre lines, y 1.88..4.12) is capped at the dormer's highest point: its upper side is
# the underside up to x_c = x0 + (9.593676 - 7.60) / tan 20 = 5.447194, then level out to where
# 9.593676 meets the roof's underside, x_e = (9.593676 - 6.30) / tan 30 - 0.15 = 5.554813. The
# roof's underside less the openings 77.006979 - 1.21 - 2.24 x (x_e - 0.15) / cos 30 =
# 61.817271; the dormer's ceiling over the room less its walls: (2.00 x (x_c - 0.15) + 0.24 x
# (x_c - x_w)) / cos 20 = 11.476362 (the strips over the walls' inner halves behind their ends
# included) and the level cap 2.24 x (x_e - x_c) = 0.241068: 73.534701.
# The attic's gross volume takes the dormer's space above the roof's upper side (inside its
# walls' outer faces, y 1.76..4.24, from its front wall's outer face back, under its roof's
# upper side), over the storey's outline (x >= -0.15). Gable: the dormer roof's top 8.741421 - s
# (0.10 x sqrt 2 over the underside), a = 8.741421 - 6.530940 = 2.210481 above the roof's top
# at the eave, so 2 x the integral over s of 0..1.24 of (a - s)^2 / (2 tan 30) = (a^3 - (a -
# 1.24)^3) / (3 tan 30) = 5.708194: 201.961581 + 5.708194 = 207.669775. Shed: its top rises
# 1.131941 above the roof's top at x = -0.15 and meets it at x_r: 2.48 x 1.131941 x (x_r +
# 0.15) / 2 = 7.445874: 209.407455. Before, the dormer's space was cut away with everything
# over the roof's upper side (201.96). The dormer's own roof bounds nothing of it: what lies over
# it lies over the main roof's upper side too. Before, the gable dormer on the plain roof beside
# the origin kept the whole prism up to the ridge (339.53, without a word in the files): the
# columns over the dormer roof's faces touch the main roof's along its valleys, and the modeler
# refused to take them away.
# The attic's living area. The dormer: base 2.00 wide at 6.60, 1.00 high (eaves 7.60), its side
# walls 0.24 outside the base line (inner faces on y = 2 and 4) running back 1.24 / tan 30 =
# 2.147743 to x = 2.117358, its roof at 45 degrees with the underside 7.60 over the inner faces
# and 8.60 over the ridge: between the walls the ceiling is 2.90 - s above the floor (s = |y -
# 3|) out to where the dormer's underside meets the main roof's, x = (2.30 - s) / tan 30 - 0.15,
# and the main roof beyond rises higher still. So under the dormer only the strips s > 0.90
# (2.0..2.1 and 3.9..4.0) stay below 2 m, out to the main roof's 2 m line at 2.274871: 2 x 0.10
# x 2.124871 = 0.424974, nothing below 1 m. The dormer-wall sub-areas 2 x 0.24 x (2.117358 -
# 0.15) = 0.944332 (the room 65.745668); the zones (the 1 m to 2 m ones counted half; in the
# attic's sub-area grid the two dormer-wall rows stand ahead of them): east 0.392820 x 5.70 +
# 1.732051 x 5.70 / 2 = 7.175421; west beside the dormer (2 x 1.61) 0.392820 x 3.22 + 1.732051 x
# 3.22 / 2 = 4.053483; behind the walls' ends (2.117358..2.274871, 2 x 0.24) half 0.037803;
# under the dormer half 0.212487: 65.745668 - 11.479194 = 54.266474; the files state each entry
# as shown and take its share of that, 66.69 - 2 x 0.47 - 1.26 - 2.24 - 6.08 / 2 - 9.87 / 2 =
# 54.275, 54.28 in the form and the area XML alike. Before, the dormer's space was taken for a low one: what lies over 1 m and
# over 2 m under the dormer was moved into the zone below, and the other slope's zones took the
# dormer's sections too (49.63 with these picks).
# below FIGURES: FIGURES without the attic's entries ("Dachgeschoss ...", "R2.01 ...", "03 ...",
# "Raumbuch ...", separated by "; "), the attic's floor area kept to NRF, KGF and BGF, and the
# building's to BGF and KGF.
below() {
  sed -E 's/(Dachgeschoss: [0-9.]+ [0-9.]+ [0-9.]+) [^;]*;/\1;/; s/(building: [0-9.]+ [0-9.]+) .*/\1/;
    s/Dachgeschoss: (R2\.01|BRI) [^;]*; //g; s/ BRI [0-9.]+$//; s/; (Dachgeschoss [0-9.]+|R2\.01 [^;]*|03 [^;]*|Raumbuch .*)//g;
    s/; sheet .*//'
}
# The attic's floor: 66.69 less the floor its dormer's side walls stand on inside the room, each
# 0.24 thick and 2.117358 - 0.15 = 1.967358 long (from the knee wall's inner face to the wall's
# end), 0.472166, so 65.745668: 65.746 in the bills, 65.75 in the room workbook with -0.47 on
# each "Gaubenwand" row. Before, the workbook stated those rows as 0.00 (a piece without a
# number counted no times) and the floor as 66.69.
# The attic's walls in the building-part workbook and both part bills: the knee walls 36 x 0.60
# = 21.60 (layer "1. Wand"), the dormer's three walls of its own style (0.24, layer "1. Wall"),
# each taken off as it stands. The gable dormer's front wall 2.00 between the side walls' inner
# faces, 1.00 up to the eaves and its gable under the 45 degree roof 1.00 more, 2.00 x 1.00 +
# 2.00 x 1.00 / 2 = 3.00 (its window not deducted). Its side walls (y 4.00..4.24 and 1.76..2.00,
# s = |y - 3| from 1.00 to 1.24) stand on the main roof's upper side, 6.60 + (x - x0) tan 30 from
# the front x0 = -0.030385 back, under the dormer roof's underside 8.60 - s: 2.00 - s high at the
# front, closing at x - x0 = (2.00 - s) / tan 30. On the centre line (s = 1.12) 0.88 high and
# 0.88 / tan 30 = 1.524205 long, 0.88^2 / (2 tan 30) = 0.670650 (the inner face 0.866025, the
# outer 0.500216); the body the integral over s of 1.00..1.24 of (2.00 - s)^2 / (2 tan 30) =
# (1.00 - 0.76^3) / (6 tan 30) = 0.161954. The two: 1.341300 and 0.323908 (the row "2.00 1.52
# 0.88 1.34 0.32"), whatever the house's place and on the plain roof as on the joined one. The
# attic 21.60 + 3.00 + 1.341300 = 25.941300: 25.941 in the bills, the workbook's layer rows 21.60
# + 4.34 = 25.94, the sheet 286.36 + 4.34 = 290.70. The shed dormer's underside 7.60 + (x - x0)
# tan 20 is the same across its side walls: each stands 1.00 - (x - x0) (tan 30 - tan 20) high,
# closing at x - x0 = 1 / (tan 30 - tan 20) = 4.686474 (its length), 4.686474 / 2 = 2.343237 on
# every plane along it (from 6.60 up to 6.60 + 4.686474 tan 30 = 9.305737, 2.705737 high), the
# body 0.24 x 2.343237 = 0.562377: the two 4.686474 and 1.124754 (the row "2.00 4.69 2.71 4.69
# 1.12"). Its front wall (x from -0.270385 to x0) 2.00 wide under the underside at the wall's
# middle, 1.00 - 0.12 tan 20 high, 1.912647: the attic 21.60 + 1.912647 + 4.686474 = 28.199121,
# in the workbook 21.60 + 4.69 + 1.91 = 28.20, the sheet 292.96 (before, the front wall 2.000: its
# plies were cut 0.12 behind where it stands). Before, a side wall was taken off as
# the wall's length x height, 2.147743 x 2.141421 = 4.599222 (the gable's attic 33.798): it was
# cut only under a master roof with the umbrella flag, and then 0.12 off where it stands (the
# wall stands to one side of its base line, its plies were cut as if centred on it: 0.866025 on
# the centre line, 0.208844 the body).
# The attic room's walls: the knee walls 34.80 x 0.60 = 20.88 and the faces of the dormer's side
# walls towards the dormer's space (y = 4.00 and 2.00, s = 1.00), which stand inside the room's
# outline: each between the main roof's upper side and the dormer roof's underside, as the
# building parts take them off. The gable's 1.00 high at the front, closing after 1.00 / tan 30 =
# 1.732051: 1.00^2 / (2 tan 30) = 0.866025 each, the room 20.88 + 1.732051 = 22.612051 (22.612 in
# both room bills, the workbook's rows 20.88 + 0.87 + 0.87 = 22.62). The shed's 4.686474 long and
# 2.705737 high (the face's rise), half its length on every plane, 2.343237 each: 20.88 +
# 4.686474 = 25.566474 (25.566, the workbook 20.88 + 2.34 + 2.34 = 25.56). The front wall stands
# outside the room's outline (over the knee wall), so it is no wall of the room. Before, the room
# stated the knee walls alone, 20.88.
# roomwalls NAME: the attic's walls in the room workbook, its dormer-wall rows ("name length
# height area") and its walls in both room bills.
roomwalls() {
  echo "$(roomrows "$1/Trelvo_Massen_Räume1.xlsx" R2.01 | cut -d' ' -f2) $(cells "$1/Trelvo_Massen_Räume1.xlsx" Wandflächen |
    awk -F'\t' '$1 == "A" && $3 == "R2.01" { room[$2] = 1 } { v[$1 "," $2] = $3 }
      END { for (r in room) if (v["C," r] ~ /^Wand/ && v["K," r] != "0.60") print r, v["C," r], v["J," r], v["K," r], v["M," r] }' |
    sort -n | cut -d' ' -f2- | tr '\n' ' ')$(roombill "$1" | sed -E 's/.* R2\.01 ([0-9.]+) .*/\1/' | tr '\n' ' ')"
}
# sidewalls NAME: the dormer's side walls' row of the building-part workbook, "count length
# height area volume".
sidewalls() {
  awk -F'\t' '$1 == "E" && $3 == "1. Wall" { wall[$2] = 1 } { v[$1 "," $2] = $3 }
    END { for (r in wall) if (v["G," r] ~ /,/) print v["C," r], v["L," r], v["M," r], v["N," r], v["P," r] }' "$1/walls.tsv"
}
# ceilings NAME: the attic's ceiling as the room workbook, both room bills and the room XML
# state it.
ceilings() {
  echo "$(roomrows "$1/Trelvo_Massen_Räume1.xlsx" R2.01 | cut -d' ' -f4) $(roombill "$1" |
    sed -E 's/.* R2\.01 [0-9.]+ [0-9.]+ ([0-9.]+) .*/\1/' | tr '\n' ' ')$(python3 - "c/out/$1_rmm.xml" <<'PY'
import sys
from xml.etree import ElementTree as ET
for r in ET.parse(sys.argv[1]).getroot().iter("Room"):
    if r.get("RoomNumber") == "R2.01":
        print("+".join(s.get("Area") for s in r.findall("Slab")))
PY
)"
}
# attic NAME: the attic's gross volume in the BRI form and the area XML.
attic() {
  echo "$(storeyfigures "$1" Erdgeschoss "1. Obergeschoss" Dachgeschoss |
    sed -E 's/.*Dachgeschoss: ([^ ]+ ){3}([^ ]+) .*/\2/') $(areaxml "$1" | sed -E 's/.*Dachgeschoss: BRI ([0-9.]+);.*/\1/')"
}
joined="$before"
while IFS='|' read -r at form roof a x y ceiling bri; do
  place "$a" "$x" "$y" < "$HERE/storeys-road-t.scene" > "d-$at.scene"
  read -r slope first second window < <(echo "1,3 1,4 1,2 11,3" | place "$a" "$x" "$y")
  if [ "$roof" = joined ]; then
    before="$joined" pick=class:QelDbMassElem#1
  else
    before="@load ZevaRoofDb
@load ZevaRoofUi" pick=class:QelDbRoof#1
  fi
  # The last line ends the window's prompt (a script's trailing empty line would be lost).
  before=$(printf '%s\n' "$before" ZEVA_DORMER Form "$form" Einfügehöhe 0.3 "@pick $pick @ $slope" \
    "$first" "$second" "" ZEVA_ROOFWINDOW "@pick $pick @ $window" "$window" "" ELEVATION 0)
  # The attic's sub-area grid holds the two dormer-wall rows ahead of its roof zones. The zones
  # are picked with the gable dormer on the joined roofs only.
  zones=""
  [ "$form $roof" != "Satteldachgaube joined" ] || zones="+2 0.3,5 11.7,5 1.5,5* 10.5,5*"
  mapfile -t road < <(rows "$zones" "$a" "$x" "$y")
  wholeroad "d-$at" "d-$at.scene" "${road[@]}"
  where="the house with a $form on the $roof roof at $x / $y turned $a"
  expect "$(storeyfigures "d-$at" Erdgeschoss "1. Obergeschoss" Dachgeschoss | below)" "$(below <<< "${forms/LIVING/-}")" \
    "$where: the forms"
  expect "$(areaxml "d-$at" | below)" "$(below <<< "$xml")" "$where: the area XML"
  expect "$(roomrows "d-$at/Trelvo_Massen_Räume1.xlsx" "R0.01 R0.02 R1.01 R1.02")" "${rooms%R2.01*}" "$where: the room workbook"
  expect "$(roombill "d-$at" | below)" "x81 $(below <<< "$bill")
p81 $(below <<< "$bill")" "$where: the room bills"
  expect "$(ceilings "d-$at")" "$ceiling" "$where: the attic's ceiling in the room workbook, both room bills and the room XML"
  [ "$bri" = - ] || expect "$(attic "d-$at")" "$bri" "$where: the attic's gross volume in the BRI form and the area XML"
  if [ "$form" = Satteldachgaube ]; then
    side="2.00 1.52 0.88 1.34 0.32" atticrow="7.00 25.94; sheet 290.70" atticbill="25.941"
    inner="22.62 Wand5_Standard 1.73 1.00 0.87 Wand6_Standard 1.73 1.00 0.87 22.612 22.612 "
  else
    side="2.00 4.69 2.71 4.69 1.12" atticrow="7.00 28.20; sheet 292.96" atticbill="28.199"
    inner="25.56 Wand5_Standard 4.69 2.71 2.34 Wand6_Standard 4.69 2.71 2.34 25.566 25.566 "
  fi
  expect "$(roomwalls "d-$at")" "$inner" "$where: the attic's walls with the dormer's side walls in the room workbook and both room bills"
  partwalls="Erdgeschoss 129.764; 1. Obergeschoss 135.000; Dachgeschoss $atticbill; Erdgeschoss 189.380; 1. Obergeschoss 94.690"
  expect "$(partfigures "d-$at" Erdgeschoss "1. Obergeschoss" Dachgeschoss) $(sidewalls "d-$at")" \
    "Erdgeschoss 9.00 129.76; 1. Obergeschoss 9.00 135.00; Dachgeschoss $atticrow $side" \
    "$where: the attic's walls and the dormer's side walls in the building-part workbook"
  expect "$(partbills "d-$at" | sed -E 's/(Obergeschoss 94\.690);.*/\1/')" "x81 $partwalls
p81 $partwalls" "$where: the building-part bills"
  [ "$form $roof" = "Satteldachgaube joined" ] || continue
  expect "$(roomrows "d-$at/Trelvo_Massen_Räume1.xlsx" R2.01 | cut -d' ' -f3) $(cells "d-$at/Trelvo_Massen_Räume1.xlsx" \
    Bodenflächen | awk -F'\t' '$1 == "F" && $3 ~ /^Gaubenwand/ { row[$2] = 1 } $1 == "I" && row[$2] { printf "%s ", $3 }')$(
    roombill "d-$at" | sed -E 's/.* R2\.01 [0-9.]+ ([0-9.]+) .*/\1/' | tr '\n' ' ')" "65.75 -0.47 -0.47 65.746 65.746 " \
    "$where: the attic's floor and its dormer-wall sub-areas in the room workbook, its floor in both room bills"
  living="$(storeyfigures "d-$at" Erdgeschoss "1. Obergeschoss" Dachgeschoss |
    sed -E 's/.*Dachgeschoss: ([^ ]+ ){5}([^;]+);.*/\2/') $(xmlliving "d-$at" R2.01)"
  expect "$living" "54.28 54.28" "$where: the attic's living area in the form and the area XML"
done << 'SITES'
near|Satteldachgaube|joined|0|0|0|76.75 76.747 76.747 76.75|207.67 207.67
east|Satteldachgaube|joined|0|3500000|5800000|76.75 76.747 76.747 76.75|207.67 207.67
turned|Satteldachgaube|joined|35|700000|5300000|76.75 76.747 76.747 76.75|207.67 207.67
plain|Satteldachgaube|plain|0|0|0|76.75 76.747 76.747 76.75|207.67 207.67
plain-east|Satteldachgaube|plain|0|3500000|5800000|76.75 76.747 76.747 76.75|207.67 207.67
shed|Schleppgaube|joined|0|0|0|73.53 73.535 73.535 73.53|209.41 209.41
shed-east|Schleppgaube|joined|0|3500000|5800000|73.53 73.535 73.535 73.53|209.41 209.41
shed-plain|Schleppgaube|plain|0|0|0|73.53 73.535 73.535 73.53|209.41 209.41
shed-plain-east|Schleppgaube|plain|0|3500000|5800000|73.53 73.535 73.535 73.53|209.41 209.41
SITES
before="$joined"
# The same house whose attic roof is two gable roofs meeting at y = 3 (-0.15..3 and 3..6.15, 30
# degrees, eaves 6.30), joined, with the dormer placed across their joint (picked at (1,3.5) on
# the joined roof, base line (1,4) to (1,2)): it stands as on the roof of one piece. The attic's
# gross volume is the one under one roof with the dormer's space, 201.961581 + 5.708194 =
# 207.669775 (above; the dormer's roof lies over the main roof's upper side, so it bounds
# nothing; before, the columns over both, in the same planes, made the cut fail and the attic
# kept its whole prism up to the ridge, 77.49 x (10.081644 - 5.70) = 339.53). The walls 22.612051
# with the side walls' inner faces (above), the floor
# 65.745668 (above), the ceiling the underside less the dormer's opening plus the dormer roof's
# underside over the room as on one piece, 77.006979 - 7.019241 + 7.969635 = 77.957373 (no roof
# window here: its 1.21 stays), the living area 54.28 as with the dormer on one piece.
awk '$1 == "roof" && $2 == "6.3" { print "roof 6.3 gable 30 gable 30  -0.15 -0.15  12.15 -0.15  12.15 3  -0.15 3"
  print "roof 6.3 gable 30 gable 30  -0.15 3  12.15 3  12.15 6.15  -0.15 6.15"; next } $1 == "roof" { next } 1' \
  "$HERE/storeys-road-t.scene" > split.scene
before=$(printf '%s\n' "$joined" ZEVA_DORMER Form Satteldachgaube Einfügehöhe 0.3 "@pick class:QelDbMassElem#1 @ 1,3.5" \
  1,4 1,2 "" ELEVATION 0)
mapfile -t road < <(rows "+2 0.3,5 11.7,5 1.5,5* 10.5,5*" 0 0 0)
wholeroad split split.scene "${road[@]}"
where="the dormer across the joint of two roofs"
expect "$(storeyfigures split Erdgeschoss "1. Obergeschoss" Dachgeschoss | sed -E 's/.*(Dachgeschoss: [^;]*);.*/\1/') $(
  xmlliving split R2.01)" "Dachgeschoss: 66.69 10.80 77.49 207.67 65.75 54.28 54.28" "$where: the attic in the form and the area XML"
expect "$(roomrows split/Trelvo_Massen_Räume1.xlsx R2.01) $(roombill split | sed -E 's/.* (R2\.01 [0-9.]+ [0-9.]+ [0-9.]+) .*/\1/' |
  tr '\n' ' ')" "R2.01 22.62 65.75 77.96 34.80; R2.01 22.612 65.746 77.957 R2.01 22.612 65.746 77.957 " \
  "$where: the attic's walls, floor and ceiling in the room workbook and both room bills"
# The gable dormer set back from the eave (insertion height 1.00) on the joined roofs: its front
# stands where the roof's upper side is 1.00 above the eaves' 6.30, at 7.30, x0 = -0.15 + (1.00 -
# 0.20 / cos 30) / tan 30 = 1.182051, so its front wall (0.24, x 0.942051..x0) stands inside the
# attic's outline (x >= 0.15) and its inner face (x = x0) bounds the room as the side walls' do.
# The side walls keep their shape up the slope: 0.866025 each (above). The front wall's inner
# face between the side walls' inner faces, from the roof's upper side at 7.30 up to the dormer
# roof's underside (1.00 to the eaves, then 45 degrees to the ridge):
#   base line 2.00 (1,4 to 1,2): 2.00 x 1.00 + 2.00 x 1.00 / 2 = 3.00. The window the dormer puts
#   in it keeps 0.10 off the face's sides and foot and 0.10 off its gable (its top 2.00 - 0.10
#   sqrt 2 = 1.858579 above the foot, its sides 0.90 lower): 1.80 x 0.858579 + 1.80 x 0.90 / 2 =
#   2.355442 (the window sheet's 1.80 x 1.76, rise 0.90, 2.36), under the room's 2.50 m2, so it
#   is not deducted (VOB, "---"): the room 20.88 + 2 x 0.866025 + 3.00 = 25.612051, 25.612 in
#   both bills, the workbook's rows 20.88 + 0.87 + 3.00 + 0.87 = 25.62.
#   base line 3.00 (1,4.5 to 1,1.5): 3.00 x 1.00 + 3.00 x 1.50 / 2 = 5.25; the window 2.80 wide,
#   its top 2.50 - 0.141421 = 2.358579 up, its sides 1.40 lower: 2.80 x 0.858579 + 2.80 x 1.40 /
#   2 = 4.364021 (2.80 x 2.26, rise 1.40, 4.36), deducted: the room 20.88 + 1.732051 + 5.25 -
#   4.364021 = 23.498030, 23.498 in both bills, the workbook's rows 20.88 + 0.87 + 5.25 - 4.36 +
#   0.87 = 23.51. The bills recalculate the stored calculation: before, they took the dormer
#   walls, which the room names by its floor sub-areas and not as its own walls, unmeasured (the
#   take-off's figures: the whole front wall, no window) and stated 27.862.
# Before, the front wall's face was measured with the window's hole as its cutter makes it (the
# rise cut round, larger than the window's outline), the window neither added back nor listed:
# 0.41 and the room 23.03 with the narrow dormer.
while IFS='|' read -r at a x y first second inner; do
  place "$a" "$x" "$y" < "$HERE/storeys-road-t.scene" > "b-$at.scene"
  read -r slope first second < <(echo "1,3 $first $second" | place "$a" "$x" "$y")
  before=$(printf '%s\n' "$joined" ZEVA_DORMER Form Satteldachgaube Einfügehöhe 1 "@pick class:QelDbMassElem#1 @ $slope" \
    "$first" "$second" "" ELEVATION 0)
  mapfile -t road < <(rows "" "$a" "$x" "$y")
  wholeroad "b-$at" "b-$at.scene" "${road[@]}"
  expect "$(roomwalls "b-$at")" "$inner" "the set-back dormer ($at): the attic's walls with the dormer's walls and window in the room workbook \
and both room bills"
done << 'SITES'
near|0|0|0|1,4|1,2|25.62 Wand5_Standard 1.73 1.00 0.87 Wand6_Standard 2.00 2.00 3.00 Wand6_Standard 1.80 1.76 --- Wand7_Standard 1.73 1.00 0.87 25.612 25.612 
east|0|3500000|5800000|1,4|1,2|25.62 Wand5_Standard 1.73 1.00 0.87 Wand6_Standard 2.00 2.00 3.00 Wand6_Standard 1.80 1.76 --- Wand7_Standard 1.73 1.00 0.87 25.612 25.612 
wide|0|0|0|1,4.5|1,1.5|23.51 Wand5_Standard 1.73 1.00 0.87 Wand6_Standard 3.00 2.50 5.25 Wand6_Standard 2.80 2.26 -4.36 Wand7_Standard 1.73 1.00 0.87 23.498 23.498 
SITES
# The same set-back dormers drawn with the roofs in a drawing of their own (the two roofs joined,
# the dormer placed, its walls down to 0, saved, all at the origin), attached to the house's
# drawing (without its roofs) as an external reference at the house's place ("xref" scene line):
# the attic is measured as with the dormer drawn in place. Its dormer walls, seen through the
# reference and moved by its insertion point, are taken off by the room's rule, each by its
# inner face, and the front wall's window by the room's: 20.88 + 2 x 0.866025 + 3.00 =
# 25.612051 (25.62 in the workbook's rows, the window 1.80 x 1.76 = 2.355442 under 2.50 not
# deducted) and 20.88 + 1.732051 + 5.25 - 4.364021 = 23.498030 (23.51, the window deducted),
# beside the origin and at 3,500 / 5,800 km alike. Before, the joined roofs' copy in the
# working drawing was not known for a composite roof (what marks one is filed with the roof,
# not copied), so the room found no dormer over it and stated the knee walls' 20.88 alone; and
# once the room had taken the referenced walls' openings, the walls re-evaluated with their
# style (a component sized by the base width) lost their plies, and every later measure stated
# the dormer walls as 0.00.
# The DIN 277 forms (NRF, KGF, BGF and BRI per storey and the building's), the living area and the
# area XML read through the reference as in place, the storeys below and the floor areas as
# without the dormer (above). The attic's gross volume takes the dormer's space above the roof's upper side (as for
# the dormer at 0.30, above): inside its walls' outer faces (s = |y - 3| <= 1.24), from its front
# wall's outer face x_f = 0.942051 back, where the roof's upper side is 7.30 - 0.24 tan 30 =
# 7.161436, under its roof's upper side 9.30 + 0.10 sqrt 2 - s: b = 9.441421 - 7.161436 =
# 2.279985 above it at s = 0, so 2 x the integral over s of 0..1.24 of (b - s)^2 / (2 tan 30) =
# (b^3 - (b - 1.24)^3) / (3 tan 30) = 6.193414: 201.961581 + 6.193414 = 208.154995. The wide
# dormer (base line 3.00): s <= 1.74, its roof's upper side 9.80 + 0.10 sqrt 2 - s, b = 2.779985:
# (b^3 - (b - 1.74)^3) / (3 tan 30) = 11.754734, 213.716315.
# Before, the cut by the roofs looked for them in the working drawing only: through the reference
# the attic kept its whole prism, 77.49 x 3.00 = 232.47 (the building 772.20).
# attictotals NAME: the attic's row of the room workbook and its totals in both room bills.
attictotals() {
  echo "$(roomrows "$1/Trelvo_Massen_Räume1.xlsx" R2.01) $(roombill "$1" | sed -E 's/.* (R2\.01 [0-9.]+ [0-9.]+ [0-9.]+ [0-9.]+);.*/\1/' |
    tr '\n' ' ')"
}
awk '$1 == "units" || $1 == "storey" && $2 == "5.7" || $1 == "roof"' "$HERE/storeys-road-t.scene" > roofs.scene
while IFS='|' read -r at x y first second inner; do
  "$PRODUCT/Bin/kvmksample" roofs.scene "roofs-$at.dwg" > /dev/null
  printf '%s\n' "$joined" ZEVA_DORMER Form Satteldachgaube Einfügehöhe 1 "@pick class:QelDbMassElem#1 @ 1,3" \
    "$first" "$second" "" ELEVATION 0 @save > "roofs-$at.kvs"
  run "roofs-$at.kvs" "roofs-$at" "roofs-$at.dwg"
  { awk '$1 != "roof"' "$HERE/storeys-road-t.scene" | place 0 "$x" "$y"
    echo "xref $x $y 0 roofs-$at.dwg"; } > "x-$at.scene"
  before=$(printf "%s\n" "@load ZevaRoofDb" "@load ZevaRoofUi" -XREF Reload "roofs-$at")
  mapfile -t road < <(rows "" 0 "$x" "$y")
  wholeroad "x-$at" "x-$at.scene" "${road[@]}"
  expect "$(roomwalls "x-$at")" "$inner" "the set-back dormer through an external reference ($at): the attic's walls with the \
dormer's walls and window in the room workbook and both room bills"
  [ ! -d "b-$at" ] || expect "$(attictotals "x-$at")" "$(attictotals "b-$at")" "the set-back dormer through an external \
reference ($at): the attic's walls, floor, ceiling and perimeter in the room workbook and both room bills as drawn in place"
  where="the set-back dormer through an external reference ($at)"
  expect "$(storeyfigures "x-$at" Erdgeschoss "1. Obergeschoss" Dachgeschoss | below)" "$(below <<< "${forms/LIVING/-}")" \
    "$where: the forms"
  expect "$(areaxml "x-$at" | below)" "$(below <<< "$xml")" "$where: the area XML"
  case "$at" in wide*) bri=213.72 ;; *) bri=208.15 ;; esac
  expect "$(attic "x-$at")" "$bri $bri" "$where: the attic's gross volume in the BRI form and the area XML"
  [ ! -d "b-$at" ] || expect "$(attic "b-$at")" "$bri $bri" \
    "the set-back dormer drawn in place ($at): the attic's gross volume in the BRI form and the area XML"
  [ ! -d "b-$at" ] || expect "$(storeyfigures "x-$at" Erdgeschoss "1. Obergeschoss" Dachgeschoss) $(areaxml "x-$at")" \
    "$(storeyfigures "b-$at" Erdgeschoss "1. Obergeschoss" Dachgeschoss) $(areaxml "b-$at")" \
    "$where: the DIN 277 forms, the living area and the area XML as with the dormer drawn in place"
done << 'SITES'
near|0|0|1,4|1,2|25.62 Wand5_Standard 1.73 1.00 0.87 Wand6_Standard 2.00 2.00 3.00 Wand6_Standard 1.80 1.76 --- Wand7_Standard 1.73 1.00 0.87 25.612 25.612 
east|3500000|5800000|1,4|1,2|25.62 Wand5_Standard 1.73 1.00 0.87 Wand6_Standard 2.00 2.00 3.00 Wand6_Standard 1.80 1.76 --- Wand7_Standard 1.73 1.00 0.87 25.612 25.612 
wide|0|0|1,4.5|1,1.5|23.51 Wand5_Standard 1.73 1.00 0.87 Wand6_Standard 3.00 2.50 5.25 Wand6_Standard 2.80 2.26 -4.36 Wand7_Standard 1.73 1.00 0.87 23.498 23.498 
wide-east|3500000|5800000|1,4.5|1,1.5|23.51 Wand5_Standard 1.73 1.00 0.87 Wand6_Standard 3.00 2.50 5.25 Wand6_Standard 2.80 2.26 -4.36 Wand7_Standard 1.73 1.00 0.87 23.498 23.498 
SITES
before="$joined"
echo "storeys-gable-sites: the T house (BRI 741.69, the attic's living area 52.34 under two gable roofs joined) beside the \
origin, at 3,500 / 5,800 km and turned at 700 / 5,300 km"
