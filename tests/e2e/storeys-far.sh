#!/usr/bin/env bash
# End to end: a house of three storeys at elevations that are no round figures (0.00, 2.87, 5.91),
# a curved wall upstairs, the top storey set back and under a saddle roof, drawn turned and far
# from the origin, through the whole road (storeys-lib.sh's wholeroad); every storey's figures
# read back from every written file, among them the room quantities the area XML output writes
# before any room calculation is stored.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/storeys-far/c/out/Gaeb"
cd "$WORK/storeys-far"

# storeys-road-far.scene, as drawn before the turn (walls 0.30, inner walls 0.10); the ground and
# the upper floor on the centre lines 0..11 x 0..8, between the outer walls' faces 10.70 x 7.70,
# the outline 11.30 x 8.30 = 93.79.
#   Erdgeschoss on 0.00 (walls 2.67 under the slab 2.67..2.87), inner wall x = 4.5: R0.01 4.30 x
#   7.70 = 33.11 (perimeter 24.00), R0.02 6.30 x 7.70 = 48.51 (28.00); NRF 81.62, KGF 93.79 -
#   81.62 = 12.17; BRI 93.79 x 2.87 = 269.1773 (the next walls start at 2.87).
#   1. Obergeschoss on 2.87 (walls 2.84, slab 5.71..5.91), a curved inner wall from (0,5) to
#   (11,5), bulge 0.1: the angle 4 atan 0.1 = 0.398658, the radius 11 / (2 sin 0.199329) = 27.775
#   about (5.5, 32.225) (it bows south, to y 4.45); its faces r = 27.725 (north) and R = 27.825.
#   With u = x - 5.5 from -5.35 to 5.35 between the outer walls' faces and
#   I(r) = integral of sqrt(r^2 - u^2) = [u sqrt(r^2 - u^2) + r^2 asin(u / r)] / 2:
#   R1.01 (south) 10.70 x (32.225 - 0.15) - I(R) = 47.319755, perimeter 10.70 + 2 x 4.769174 (the
#   outer walls' faces from y 0.15 up to the arc, y 32.225 - sqrt(R^2 - 5.35^2) = 4.919174) + the
#   arc 2 R asin(5.35 / R) = 10.767050: 31.005398; R1.02 (north) 10.70 x (7.85 - 32.225) + I(r) =
#   33.993515, perimeter 10.70 + 2 x 2.828917 + 10.767542 = 27.125377; NRF 81.313270 (81.31), KGF
#   93.79 - 81.313270 = 12.476730 (12.48); BRI 93.79 x 3.04 = 285.1216.
#   Dachgeschoss on 5.91, set back to 0..7 x 0..8 (walls 2.20), inner wall y = 3: R2.01 6.70 x
#   2.80 = 18.76 (19.00), R2.02 6.70 x 4.80 = 32.16 (23.00); NRF 50.92, BGF 7.30 x 8.30 = 60.59,
#   KGF 9.67. The 35-degree saddle roof (eaves south and north at 8.11 on the outline, gables east
#   and west, 0.20 thick): BRI up to its upper side, 2.20 + 0.20 / cos 35 + d tan 35 above the
#   floor (d from the nearer eave, at most 4.15): 60.59 x 2.444155 + tan 35 x 7.30 x 4.15^2 =
#   148.091347 + 88.033067 = 236.124414. The clear height at the rooms' faces is 2.20 + 0.30 tan 35
#   = 2.41, over 2 m: the living area is the rooms' whole area.
#   The building: BGF 248.17, KGF 12.17 + 12.48 + 9.67 = 34.32, BRI 269.18 + 285.12 + 236.12 = 790.42.
# The rooms' walls (perimeter x wall height), floors, ceilings, perimeters: R0.01 24.00 x 2.67 =
#   64.08, R0.02 28.00 x 2.67 = 74.76, R1.01 31.005398 x 2.84 = 88.055 (the bill sums its rows as
#   shown, 88.054), R1.02 27.125377 x 2.84 = 77.036, R2.01 19.00 x 2.20 = 41.80, R2.02 23.00 x 2.20
#   = 50.60; the ceilings of the lower storeys are the slabs over them, as the floors; those under
#   the roof 18.76 / cos 35 = 22.9017 and 32.16 / cos 35 = 39.2601.
# The building parts: walls 38 x 2.67 + 8 x 2.67 = 122.82 (5 walls); 38 x 2.84 + the arc's centre
#   line between the outer walls' faces x 0.15 and 10.85 it runs into at both ends (T's), 2 x 27.775
#   asin(5.35 / 27.775) = 10.767295 x 2.84 = 30.579119: 138.499119 (the workbook's rows 107.92 +
#   30.58 = 138.50; measured on to the outer walls' centre lines, 31.45, the T's overlaps were
#   counted twice; the bills' record, its middle surface cut at the T's, 30.579: 138.499); 30 x 2.20 + 7 x 2.20 = 81.40; the sheet 342.72. Slabs: the floor and the
#   ceiling slab on the ground floor's walls 2 x 93.79 = 187.58, the slab on the upper walls 93.79,
#   the roof on the top storey 60.59 / cos 35 = 73.967.
forms="Erdgeschoss: 81.62 12.17 93.79 269.18 81.62 81.62; 1. Obergeschoss: 81.31 12.48 93.79 285.12 81.31 81.31; \
Dachgeschoss: 50.92 9.67 60.59 236.12 50.92 50.92; building: 248.17 34.32 790.42"
xml="Erdgeschoss: R0.01 33.11 R0.02 48.51 = 81.62; 1. Obergeschoss: R1.01 47.32 R1.02 33.99 = 81.31; \
Dachgeschoss: R2.01 18.76 R2.02 32.16 = 50.92; Erdgeschoss: NRF 81.62 KGF 12.17 BGF 93.79; \
1. Obergeschoss: NRF 81.31 KGF 12.48 BGF 93.79; Dachgeschoss: NRF 50.92 KGF 9.67 BGF 60.59; Erdgeschoss: BRI 269.18; \
1. Obergeschoss: BRI 285.12; Dachgeschoss: BRI 236.12; building: BGF 248.17 BRI 790.42"
workbook="R0.01 64.08 33.11 33.11 24.00;R0.02 74.76 48.51 48.51 28.00;R1.01 88.05 47.32 47.32 31.01;\
R1.02 77.03 33.99 33.99 27.13;R2.01 41.80 18.76 22.90 19.00;R2.02 50.60 32.16 39.26 23.00;"
bill="R0.01 64.080 33.110 33.110 24.000; R0.02 74.760 48.510 48.510 28.000; 01 138.840 81.620 81.620 52.000; \
R1.01 88.054 47.320 47.320 31.005; R1.02 77.036 33.994 33.994 27.125; 02 165.090 81.314 81.314 58.130; \
R2.01 41.800 18.760 22.902 19.000; R2.02 50.600 32.160 39.260 23.000; 03 92.400 50.920 62.162 42.000; \
Raumbuch 396.330 213.854 225.096 152.130"
parts="Erdgeschoss 5.00 122.82; 1. Obergeschoss 5.00 138.50; Dachgeschoss 5.00 81.40; sheet 342.72"
partbill="Erdgeschoss 122.820; 1. Obergeschoss 138.499; Dachgeschoss 81.400; Erdgeschoss 187.580; \
1. Obergeschoss 93.790; Dachgeschoss 73.967"
# The room quantities file the area XML output writes (no room calculation stored yet: every
# room measured): per room its walls' sum, floor, ceiling and perimeter.
rmm="R0.01 64.08 33.11 33.11 24; R0.02 74.76 48.51 48.51 28; R1.01 88.05 47.32 47.32 31.01; \
R1.02 77.03 33.99 33.99 27.13; R2.01 41.8 18.76 22.9 19; R2.02 50.6 32.16 39.26 23"
roomxml() {
  python3 - "c/out/$1_rmm.xml" <<'PY'
import sys
from xml.etree import ElementTree as ET
d = ET.parse(sys.argv[1]).getroot()
out = []
for r in d.findall("Room"):
    walls = round(sum(float(w.get("Area")) for w in r.findall("Wall")), 2)
    out.append(f"{r.get('RoomNumber')} {walls:g} {r.find('Floor').get('Area')} {r.find('Slab').get('Area')} "
               f"{r.find('Circumference').get('Length')}")
print("; ".join(out))
PY
}

# checkat NAME ANGLE DX DY SKIP [PARTSKIP]: place ANGLE DX DY on the scene and the road's rows;
# NAME for the files; SKIP and PARTSKIP sed expressions for figures of the forms and XML and of
# the building-part workbook not checked at that place (see the rows below).
checkat() {
  local name="$1" skip="$5" partskip="${6:-s/^$//}" format
  place "$2" "$3" "$4" < "$HERE/storeys-road-far.scene" > "$name.scene"
  mapfile -t rows < <(printf '%s\n' "0|Erdgeschoss|R0.01|2,4 8,4|1-5|5,-0.15|2,2|yes|" \
    "2.87|1. Obergeschoss|R1.01|3,2 3,7|6-10|5,-0.15|8,2|yes|" "5.91|Dachgeschoss|R2.01|3,1.5 3,6|11-15|3,-0.15|5,5|yes|" |
    place "$2" "$3" "$4")
  wholeroad "$name" "$name.scene" "${rows[@]}"
  expect "$(roomxml "$name")" "$rmm" "$name: the rooms of the room quantities XML"
  expect "$(storeyfigures "$name" Erdgeschoss "1. Obergeschoss" Dachgeschoss | sed -E "$skip")" \
    "$(sed -E "$skip" <<< "$forms")" "$name: the storeys in the forms"
  expect "$(areaxml "$name" | sed -E "$skip")" "$(sed -E "$skip" <<< "$xml")" "$name: the area XML"
  expect "$(roomrows "$name/Trelvo_Massen_Räume1.xlsx" "R0.01 R0.02 R1.01 R1.02 R2.01 R2.02")" "$workbook" \
    "$name: the room workbook"
  for format in x81 p81; do
    expect "$(roombill "$name" | grep "^$format ")" "$format $bill" "$name: the room bill ($format)"
  done
  expect "$(partfigures "$name" Erdgeschoss "1. Obergeschoss" Dachgeschoss | sed -E "$partskip")" \
    "$(sed -E "$partskip" <<< "$parts")" "$name: the building-part workbook"
  expect "$(partbills "$name")" "x81 $partbill
p81 $partbill" "$name: the building-part bills"
  # Turned as the one 3 km out, every other file as that one states it (storeys-lib.sh's
  # samefiles; another turn starts the rooms' dissection at another side): the building parts'
  # workbook, XML and bills row by row too (a curved wall's height there came out 0, the records
  # of straight walls turned off the axes kept the length 0, so that equal walls stood in rows
  # of their own, and the workbook's volumes kept fewer decimals at the grid position, 2.14 for
  # 2.136), and the circle segment's formula of the curved wall's faces (radius 27.825, an exact
  # half, printed 27,83 here and 27,82 far out).
  [ "$2" != 25 ] || [ "$name" = near ] || samefiles near "$name"
}
# Turned 25 degrees and 3 km from the origin: every figure.
checkat near 25 2500 -1800 's/^$//'
# At a site coordinate of a million metres (1,000,000 / 1,000,000), turned the same: the rooms'
# walls (they came out 0 or short: the room's and the wall's faces were compared by their plane
# constants, which differ there by the normals' last digits times the distance from the origin),
# the roof's surfaces (0 in the building-part bill, the same comparison) and the top storey's
# gross volume up to the roof's upper side, 148.091347 + 88.033067 = 236.124414 (it came out as
# the uncut prism 60.59 x 5.35 = 324.16, building 878.46: the modeler refused the cut by the roof
# there) as near the origin.
checkat far 25 1000000 1000000 's/^$//'
# At site coordinates of a surveyor's grid (3,500,000 / 5,400,000): besides the above, the gross
# volumes of the lower storeys (269.18 and 285.12; the modeler's volume summed tetrahedra from
# the origin there and came out 269.17 and 285.13), the top storey's 236.12 (the roof's faces
# meet there only within the digits left, and the cut was refused) and the curved wall's 31.45 in
# the building-part workbook (the cuts that find its middle surface left its body whole there and
# its convex face, 27.825 x 0.398658 x 2.84 = 31.50, was taken for the middle; the storey 139.42).
checkat grid 25 3500000 5400000 's/^$//'
# Turned otherwise, the room search on the curved wall's storey: at -40 degrees its rooms' corners
# with the arc (a wall face meeting the arc at about 1e6 or more) were found only to the
# coordinates' last digit, the ring was taken as crossing itself and the search refused ("keine
# geschlossene Begrenzung"); at 0 and 73 degrees the same at (3,500,000 / 5,800,000). Every figure
# is the one above (the turn moves nothing that is measured).
checkat turned 0 3500000 5800000 's/^$//'
checkat minus -40 1000000 1000000 's/^$//'
checkat steep 73 3500000 5800000 's/^$//'
echo "storeys-far: three storeys at 0 / 2.87 / 5.91, BGF 248.17, BRI 790.42, 3 km, 1,000 km and 6,400 km out, turned 0, 25, -40 and 73 degrees"
