#!/usr/bin/env bash
# End to end: two buildings of several storeys of our own through the whole road (rooms picked on
# each storey at its elevation, room groups and stories, DIN 277 NRF/KGF/BGF and BRI forms,
# living area, room and building-part workbooks, area XML, room and building-part bills in GAEB
# 2000 and DA XML), every storey's figures read back from every written file.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/storeys-road/c/out/Gaeb"
cd "$WORK/storeys-road"

# (a) Three storeys of different heights on an L, turned 30 degrees about the origin and moved
# to (40, -25) (storeys-road-l.scene, as drawn before the turn; walls 0.30, inner walls 0.10).
# The L's centre lines (0,0) (12,0) (12,6) (6,6) (6,10) (0,10); between the outer walls' faces
# x 0.15..11.85 x y 0.15..5.85 and x 0.15..5.85 x y 5.85..9.85: 11.70 x 5.70 + 5.70 x 4.00 =
# 66.69 + 22.80 = 89.49; the outline -0.15..12.15 x -0.15..6.15 and -0.15..6.15 x 6.15..10.15:
# BGF 12.30 x 6.30 + 6.30 x 4.00 = 77.49 + 25.20 = 102.69, the outer walls 102.69 - 89.49 = 13.20.
#   Erdgeschoss on 0.00 (walls 2.55 under the slab 2.55..2.75): a curved wall from (6,0) to
#   the L's inner corner (6,6), the corner point of its two outer walls, bulge 0.25: sagitta 0.25
#   x 6 / 2 = 0.75, radius (9 + 0.5625) / 1.5 = 6.375 about (0.375, 3) (it bows east); its faces r
#   = 6.325 (west) and R = 6.425 (east) cross the outer walls' faces y = 0.15 and 5.85 at 2.85 off
#   the centre's line, x = 0.375 + sqrt(r^2 - 2.85^2) = 6.021514 and 6.133309; the arcs between
#   them r 2 asin(2.85 / r) = 5.912981 and 5.905718. The two outer walls keep their corner (mitred
#   with each other); the curved wall stops at the face y = 5.85 it comes in on.
#   R0.01 (west, with the L's north wing): 9.70 x 5.70 = 55.29, 5.70 x 0.171514 = 0.977630 from the
#   wing's face x = 5.85 up to the chord, the segment r^2 / 2 (t - sin t), t = 5.912981 / r =
#   0.934859: 2.607237; 58.8749; perimeter 5.871514 (south) + 9.70 + 5.70 + 4.00 (the wing's
#   faces) + 0.171514 (the outer wall's face y = 5.85 up to the arc) + 5.912981 = 31.356009.
#   R0.02 (east): 5.70 x (11.85 - 6.133309) = 32.585139 less the segment of R (t = 0.919178)
#   2.560938: 30.0242; perimeter 2 x 5.716691 + 5.70 + 5.905718 = 23.039100. NRF 88.8991 (the
#   curved wall 89.49 - 88.8991 = 0.5909); KGF 13.20 + 0.5909 = 13.7909. Each part shown to two
#   decimals would add up to a cent over each room (R0.01 2.61 + 0.98 + 55.29 = 58.88, R0.02 32.59
#   - 2.56 = 30.03), so one part of each gives the cent back: the rooms' 58.87 and 30.02, the NRF
#   form's and the XML's storey 88.89, as the living area. The BGF form and the XML's floor areas
#   compute NRF as BGF - KGF: the rooms' printed 88.89 too (the walls' printed 13.79 would give
#   88.90), and KGF prints what the BGF leaves, 102.69 - 88.89 = 13.80 (the curved wall 0.60).
#   BRI 102.69 x 2.75 = 282.3975 (the next walls start at 2.75).
#   1. Obergeschoss on 2.75 (walls 2.90, slab 5.65..5.85), inner wall x = 4: R1.01 3.80 x 9.70 =
#   36.86, perimeter 27.00; R1.02 the L east of it, 7.80 x 5.70 + 1.80 x 4.00 = 44.46 + 7.20 =
#   51.66, perimeter 2 x (7.80 + 9.70) = 35.00; NRF 88.52, KGF 13.20 + 9.70 x 0.10 = 14.17; BRI
#   102.69 x 3.10 = 318.339.
#   Dachgeschoss on 5.85, set back to the rectangle 0..6 x 0..10 (walls 2.40), inner wall y = 4,
#   a 30-degree saddle roof (gables south and north, eaves at 8.25 on x = -0.15 and 6.15, 0.20
#   thick): R2.01 5.70 x 3.80 = 21.66, perimeter 19.00; R2.02 5.70 x 5.80 = 33.06, perimeter
#   23.00; NRF 54.72, BGF 6.30 x 10.30 = 64.89, KGF 10.17; BRI up to the roof's upper side, 2.40 +
#   0.20 / cos 30 + d tan 30 above the floor (d from the nearer eave): 64.89 x 2.630940 + tan 30
#   x 10.30 x 6.30^2 / 4 = 170.7217 + 59.0068 = 229.7285.
#   The building: BGF 270.27, KGF 13.80 + 14.17 + 10.17 = 38.14, BRI 282.40 + 318.34 + 229.73 = 830.47.
# The room workbook and the room bill (walls perimeter x wall height, floor, ceiling, perimeter):
#   R1.01 27.00 x 2.90 = 78.30, R1.02 35.00 x 2.90 = 101.50 (ceilings the slab: as the floors);
#   R2.01 19.00 x 2.40 = 45.60, ceiling 21.66 / cos 30 = 25.0108; R2.02 55.20, 33.06 / cos 30 =
#   38.1744; R0.01 and R0.02 their floors and perimeters above, their walls row by row x 2.55:
#   R0.01 the arc 5.912981, 0.171514, 4.00, 5.70, 9.70, 5.871514: 15.078 + 0.437 + 10.200 +
#   14.535 + 24.735 + 14.972 = 79.957 (the bill sums its rows as shown; the workbook's rows 15.08 +
#   0.44 + 10.20 + 14.54 + 24.74 + 14.97 = 79.97); R0.02 5.70, 5.716691 twice and the arc 5.905718:
#   14.535 + 14.578 + 14.578 + 15.060 = 58.751 (the workbook 14.54 + 14.58 + 14.58 + 15.06 = 58.76);
#   the group 138.708. (The arc seen from the centre's side, R0.01's, was 15.80: the faces of the
#   walls it ends against start on its circle and were taken for its facets.) The two rooms'
#   ceilings, under the flat slab, are their floors, 58.875 and 30.024 (they were measured on
#   the arc's chords). (With the arc ending on the corner point the outer walls took their mitre
#   from it, and R0.01 reached into their corner: 58.9027.)
# The building parts: walls ground 44.00 x 2.55 = 112.20 + the curved wall's centre line, which
#   runs from the south wall's face y = 0.15 it starts against (a T) to the corner point it ends on
#   (end to end, uncut): 6.375 (asin(3 / 6.375) + asin(2.85 / 6.375)) = 6.078128 x 2.55 = 15.50:
#   127.70 (7 walls); upper 44.00 x 2.90 + 10.00 x 2.90 = 156.60 (7); top 32.00 x 2.40 + 6.00 x
#   2.40 = 91.20 (5); the sheet 375.50. (Measured on to the south wall's centre line, 4 atan 0.25
#   x 6.375 = 6.247 x 2.55 = 15.93, the T's overlap was counted in both walls.) The bills take the
#   curved wall's record, its middle surface cut at the T as the workbook's row: 15.499 (127.699).
#   (Its sides on their arcs, r 6.425 and 6.325, 6.425 (asin(3 / 6.375) + asin(2.85 / 6.425)) x 2.55
#   = 15.557 and 15.441; before, the facets the T cuts short were taken flat for the sides: 15.505.)
#   Slabs: the floor
#   and the ceiling slab on the ground floor's walls 2 x 102.69 = 205.38, the slab on the upper
#   walls 102.69, the roof (on the top storey) 64.89 / cos 30 = 74.929.
place 30 40 -25 < "$HERE/storeys-road-l.scene" > l.scene
mapfile -t rows < <(printf '%s\n' "0|Erdgeschoss|R0.01|3,5 10,3|1-7|5,-0.15|3,8|yes|" \
  "2.75|1. Obergeschoss|R1.01|2,5 8,3|8-14|5,-0.15|2,8|yes|" "5.85|Dachgeschoss|R2.01|3,2 3,7|15-19|3,-0.15|3,5|yes|" |
  place 30 40 -25)
wholeroad l l.scene "${rows[@]}"
expect "$(storeyfigures l Erdgeschoss "1. Obergeschoss" Dachgeschoss)" \
  "Erdgeschoss: 88.89 13.80 102.69 282.40 88.89 88.89; 1. Obergeschoss: 88.52 14.17 102.69 318.34 88.52 88.52; \
Dachgeschoss: 54.72 10.17 64.89 229.73 54.72 54.72; building: 270.27 38.14 830.47" "the L's storeys in the forms"
expect "$(on R0.01 I l/ngf.tsv 4) $(on R0.02 I l/ngf.tsv 3)" "58.87 30.02" "the curved wall's rooms in the NRF form"
expect "$(areaxml l)" "Erdgeschoss: R0.01 58.87 R0.02 30.02 = 88.89; 1. Obergeschoss: R1.01 36.86 R1.02 51.66 = 88.52; \
Dachgeschoss: R2.01 21.66 R2.02 33.06 = 54.72; Erdgeschoss: NRF 88.89 KGF 13.8 BGF 102.69; \
1. Obergeschoss: NRF 88.52 KGF 14.17 BGF 102.69; Dachgeschoss: NRF 54.72 KGF 10.17 BGF 64.89; Erdgeschoss: BRI 282.4; \
1. Obergeschoss: BRI 318.34; Dachgeschoss: BRI 229.73; building: BGF 270.27 BRI 830.47" "the L's area XML"
expect "$(roomrows l/Trelvo_Massen_Räume1.xlsx "R1.01 R1.02 R2.01 R2.02")" "R1.01 78.30 36.86 36.86 27.00;\
R1.02 101.50 51.66 51.66 35.00;R2.01 45.60 21.66 25.01 19.00;R2.02 55.20 33.06 38.17 23.00;" "the L's room workbook"
# The ground floor's rooms: walls, floors and perimeters (their ceilings: see above).
expect "$(roomrows l/Trelvo_Massen_Räume1.xlsx "R0.01 R0.02")" \
  "R0.01 79.97 58.87 58.87 31.36;R0.02 58.76 30.02 30.02 23.04;" "the curved wall's rooms in the room workbook"
for format in x81 p81; do
  bill=$(roombill l | grep "^$format ")
  expect "$(sed -E 's/.*(R1\.01 .*); Raumbuch.*/\1/' <<< "$bill")" "R1.01 78.300 36.860 36.860 27.000; \
R1.02 101.500 51.660 51.660 35.000; 02 179.800 88.520 88.520 62.000; R2.01 45.600 21.660 25.011 19.000; \
R2.02 55.200 33.060 38.174 23.000; 03 100.800 54.720 63.185 42.000" "the L's room bill ($format)"
  expect "$(sed -E 's/.*(R0\.01 [^;]*; R0\.02 [^;]*; 01 [^;]*);.*/\1/' <<< "$bill")" \
    "R0.01 79.957 58.875 58.875 31.356; R0.02 58.751 30.024 30.024 23.039; 01 138.708 88.899 88.899 54.395" \
    "the curved wall's rooms in the room bill ($format)"
done
# One room in every file: R1.02, the L-shaped room upstairs, 51.66 with its perimeter 35.00 (NRF
# form's sum row, its living-area sheet, the area XML, the room workbook, both room bills).
cells l/Wohnflaeche_WoFlV1.xlsx "STANDARD (2)" > l/living-upper.tsv
expect "$(on R1.02 I l/ngf.tsv 3) $(awk -F'\t' '$1 == "I" && $2 == 7 { print $3 }' l/living-upper.tsv) \
$(python3 -c "
import sys
from xml.etree import ElementTree as ET
r = ET.parse(sys.argv[1]).getroot().find(\".//Room[@Number='R1.02']\")
print(r.find(\"TotalRoom/TotalArea[@Type='Real Area']\").get('Total'), r.get('Circumference'))" c/out/l_fla.xml) \
$(roomrows l/Trelvo_Massen_Räume1.xlsx R1.02 | awk '{ print $3, $5 }' | tr -d ';') \
$(roombill l | grep -oE 'R1\.02 [0-9.]+ [0-9.]+ [0-9.]+ [0-9.]+' | awk '{ printf "%s %s ", $3, $5 }')" \
  "51.66 51.66 51.66 35 51.66 35.00 51.660 35.000 51.660 35.000 " "R1.02 in every file"
expect "$(partfigures l Erdgeschoss "1. Obergeschoss" Dachgeschoss)" \
  "Erdgeschoss 7.00 127.70; 1. Obergeschoss 7.00 156.60; Dachgeschoss 5.00 91.20; sheet 375.50" "the L's building-part workbook"
expect "$(partbills l)" "x81 Erdgeschoss 127.699; 1. Obergeschoss 156.600; Dachgeschoss 91.200; Erdgeschoss 205.380; \
1. Obergeschoss 102.690; Dachgeschoss 74.929
p81 Erdgeschoss 127.699; 1. Obergeschoss 156.600; Dachgeschoss 91.200; Erdgeschoss 205.380; 1. Obergeschoss 102.690; \
Dachgeschoss 74.929" "the L's building-part bills"

# (b) Two storeys and an attic under a 45-degree hip roof converted into roof slabs (the roof
# joined with a garage's saddle roof, 3.00 x 3.00 at x 14..17, plate 2.50, 30 degrees, by the
# roof module and converted, "Standard"), turned -20 degrees and moved to (15, 8)
# (storeys-road-hip.scene). Centre lines 11 x 9, between the faces 10.70 x 8.70 = 93.09, the
# outline 11.30 x 9.30 = 105.09, the outer walls 12.00.
#   Erdgeschoss on 0.00 (walls 2.60, slab 2.60..2.80), inner wall x = 4: R0.01 3.80 x 8.70 =
#   33.06 (perimeter 25.00), R0.02 6.80 x 8.70 = 59.16 (31.00); NRF 92.22, KGF 12.00 + 0.87 =
#   12.87; BRI 105.09 x 2.80 = 294.252.
#   1. Obergeschoss on 2.80 (walls 2.70, slab 5.50..5.70), inner walls y = 6 and x = 7 (south of
#   it): R1.01 10.70 x 2.80 = 29.96 (27.00), R1.02 6.80 x 5.80 = 39.44 (25.20), R1.03 3.80 x 5.80 =
#   22.04 (19.20); NRF 91.44, KGF 12.00 + 1.07 + 0.58 = 13.65; BRI 105.09 x 2.90 = 304.761.
#   Dachgeschoss on 5.70, knee walls 0.60, the roof's eaves at 6.30 on the outline: R2.01 93.09
#   (38.80), KGF 12.00. Its gross volume ends at the slabs' upper side, 0.60 + 0.20 / cos 45 + d
#   above the floor (d from the nearest eave): 105.09 x 0.882843 + (L W h - (L + W) h^2 + 4/3 h^3,
#   h = 4.65) = 92.7779 + 177.3045 = 270.0824. Its roof zones, picked on each face: the clear
#   height 0.60 + d is 0.90 at the room's faces (d = 0.30), 1 m at d = 0.40, 2 m at d = 1.40:
#   below 1 m a ring 0.10 wide, 93.09 - 10.50 x 8.50 = 3.84, left out; 1 m to 2 m a ring 1.00
#   wide, 89.25 - 8.50 x 6.50 = 34.00, counted half; living area 93.09 - 3.84 - 17.00 = 72.25.
#   The net floor area keeps the zones (their floor is there): 93.09 in every file.
#   Ceiling: the four faces over the room, south and north 27.6225 / cos 45 = 39.0641, east and
#   west 18.9225 / cos 45 = 26.7604: the bill 2 x 39.064 + 2 x 26.760 = 131.648, the workbook its
#   rows 2 x 39.06 + 2 x 26.76 = 131.64.
#   The building: BGF 315.27, KGF 38.52, BRI 294.25 + 304.76 + 270.08 = 869.09.
# The building parts: walls 40 x 2.60 + 9 x 2.60 = 127.40 (5), 40 x 2.70 + 11 x 2.70 + 6 x 2.70
#   = 153.90 (6), 40 x 0.60 = 24.00 (4), the sheet 305.30; slabs 2 x 105.09 = 210.18 on the
#   ground floor, 105.09 upstairs, the house's roof slabs 105.09 / cos 45 = 148.620 on the attic,
#   the garage's 9.00 / cos 30 = 10.392 on the ground floor (its plate 2.50).
before=$(printf '%s\n' "@load ZevaRoofDb" "@load ZevaRoofUi" ZEVA_COMPROOF "@pick class:QelDbRoof#1" "@pick class:QelDbRoof#2" \
  ZEVA_COMPROOF_CONVERT "@select class:QelDbMassElem#1" "" _ZEVA_ROO_YES_KW Standard LIST "@select class:QelDbRoofSlab" "")
place -20 15 8 < "$HERE/storeys-road-hip.scene" > hip.scene
mapfile -t rows < <(printf '%s\n' "0|Erdgeschoss|R0.01|2,4 7,4|1-5|5,-0.15|2,2|yes|" \
  "2.8|1. Obergeschoss|R1.01|5,7.5 3,3 9,3|6-11|5,-0.15|5,7|yes|" \
  "5.7|Dachgeschoss|R2.01|5,4|12-15|5,-0.15|5,3|yes|5.5,0.2 5.5,0.8* 10.8,4.5 10.2,4.5* 5.5,8.8 5.5,8.2* 0.2,4.5 0.8,4.5*" |
  place -20 15 8)
wholeroad hip hip.scene "${rows[@]}"
expect "$(grep -c '^QelDbRoofSlab h:' hip.txt)" 6 "the roof slabs of the hip roof and the garage"
expect "$(storeyfigures hip Erdgeschoss "1. Obergeschoss" Dachgeschoss)" \
  "Erdgeschoss: 92.22 12.87 105.09 294.25 92.22 92.22; 1. Obergeschoss: 91.44 13.65 105.09 304.76 91.44 91.44; \
Dachgeschoss: 93.09 12.00 105.09 270.08 93.09 72.25; building: 315.27 38.52 869.09" "the hip house's storeys in the forms"
expect "$(areaxml hip)" "Erdgeschoss: R0.01 33.06 R0.02 59.16 = 92.22; 1. Obergeschoss: R1.01 29.96 R1.02 39.44 \
R1.03 22.04 = 91.44; Dachgeschoss: R2.01 93.09 = 93.09; Erdgeschoss: NRF 92.22 KGF 12.87 BGF 105.09; \
1. Obergeschoss: NRF 91.44 KGF 13.65 BGF 105.09; Dachgeschoss: NRF 93.09 KGF 12 BGF 105.09; Erdgeschoss: BRI 294.25; \
1. Obergeschoss: BRI 304.76; Dachgeschoss: BRI 270.08; building: BGF 315.27 BRI 869.09" "the hip house's area XML"
expect "$(python3 -c "
import sys
from xml.etree import ElementTree as ET
r = ET.parse(sys.argv[1]).getroot().find(\".//Room[@Number='R2.01']/TotalRoom/TotalArea[@Type='Living Area']\")
print(r.get('Total'))" c/out/hip_fla.xml)" 72.25 "the attic's living area in the area XML"
expect "$(roomrows hip/Trelvo_Massen_Räume1.xlsx "R0.01 R0.02 R1.01 R1.02 R1.03 R2.01")" "R0.01 65.00 33.06 33.06 25.00;\
R0.02 80.60 59.16 59.16 31.00;R1.01 72.90 29.96 29.96 27.00;R1.02 68.04 39.44 39.44 25.20;R1.03 51.84 22.04 22.04 19.20;\
R2.01 23.28 93.09 131.64 38.80;" "the hip house's room workbook"
for format in x81 p81; do
  expect "$(roombill hip | grep "^$format ")" "$format R0.01 65.000 33.060 33.060 25.000; R0.02 80.600 59.160 59.160 31.000; \
01 145.600 92.220 92.220 56.000; R1.01 72.900 29.960 29.960 27.000; R1.02 68.040 39.440 39.440 25.200; \
R1.03 51.840 22.040 22.040 19.200; 02 192.780 91.440 91.440 71.400; R2.01 23.280 93.090 131.648 38.800; \
03 23.280 93.090 131.648 38.800; Raumbuch 361.660 276.750 315.308 166.200" "the hip house's room bill ($format)"
done
expect "$(partfigures hip Erdgeschoss "1. Obergeschoss" Dachgeschoss)" \
  "Erdgeschoss 5.00 127.40; 1. Obergeschoss 6.00 153.90; Dachgeschoss 4.00 24.00; sheet 305.30" "the hip house's building-part workbook"
expect "$(partbills hip)" "x81 Erdgeschoss 127.400; 1. Obergeschoss 153.900; Dachgeschoss 24.000; Erdgeschoss 210.180; \
1. Obergeschoss 105.090; Dachgeschoss 148.620; Erdgeschoss 10.392
p81 Erdgeschoss 127.400; 1. Obergeschoss 153.900; Dachgeschoss 24.000; Erdgeschoss 210.180; 1. Obergeschoss 105.090; \
Dachgeschoss 148.620; Erdgeschoss 10.392" "the hip house's building-part bills"
echo "storeys-road: L 102.69 / 102.69 / 64.89 BGF, BRI 830.47; hip 105.09 x 3, living attic 72.25, BRI 869.09"
