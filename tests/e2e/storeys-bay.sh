#!/usr/bin/env bash
# End to end: a house of three storeys with a round bay on the ground floor, other inner walls
# on each storey and an attic under a saddle roof, turned 15 degrees and moved to (25, 40), through
# the whole road (storeys-lib.sh's wholeroad); every storey's figures read back from the forms,
# the area XML, the room and building-part workbooks and both bills in both formats.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/storeys-bay/c/out/Gaeb"
cd "$WORK/storeys-bay"

# storeys-bay.scene, as drawn before the turn: outer walls 0.30 on the centre lines 0..10 x 0..8,
# inner walls 0.10.
#   Erdgeschoss on 0.00 (walls 2.60 under the slab 2.60..2.80): the east wall is a half circle
#   from (10,0) to (10,8) about (10,4), bowing east (centre-line radius 4, faces 3.85 and 4.15);
#   it leaves the south and north walls tangent, so their faces run on into its faces. Inner wall
#   x = 5. R0.01 4.80 x 7.70 = 36.96, perimeter 25.00; R0.02 4.95 x 7.70 + pi 3.85^2 / 2 = 38.115
#   + 23.283129 = 61.398129, perimeter 2 x 4.95 + 7.70 + pi 3.85 = 29.695132; NRF 98.358129. BGF
#   the outline 10.15 x 8.30 + pi 4.15^2 / 2 = 84.245 + 27.053040 = 111.298040 (the floor and
#   ceiling slabs follow it), KGF 12.939911; BRI 111.298040 x 2.80 = 311.634511 (the next walls
#   start at 2.80).
#   1. Obergeschoss on 2.80 (walls 2.70, slab 5.50..5.70), the east wall straight, inner wall
#   y = 3: R1.01 9.70 x 2.80 = 27.16 (25.00), R1.02 9.70 x 4.80 = 46.56 (29.00); NRF 73.72, BGF
#   10.30 x 8.30 = 85.49, KGF 11.77; BRI 85.49 x 2.90 = 247.921.
#   Dachgeschoss on 5.70 (walls 2.00), inner wall x = 4, a 30-degree saddle roof (eaves south and
#   north at 7.70 on the outline, gables east and west, 0.20 thick): R2.01 3.80 x 7.70 = 29.26
#   (23.00), R2.02 5.80 x 7.70 = 44.66 (27.00); NRF 73.92, KGF 11.57. BRI up to the roof's upper
#   side, 2.00 + 0.20 / cos 30 + d tan 30 above the floor (d from the nearer eave, at most 4.15):
#   85.49 x 2.230940 + tan 30 x 10.30 x 8.30^2 / 4 = 190.723149 + 102.417095 = 293.140244. The
#   clear height at the rooms' faces is 2.00 + 0.30 tan 30 = 2.17, over 2 m: the living area is
#   the rooms' whole area.
#   The building: BGF 282.278040, KGF 12.94 + 11.77 + 11.57 = 36.28, BRI 311.63 + 247.92 + 293.14
#   = 852.69.
# The rooms' walls (perimeter x wall height), floors, ceilings, perimeters: R0.01 25.00 x 2.60 =
#   65.00; R0.02 its rows 4.95 x 2.60 = 12.87 twice, 7.70 x 2.60 = 20.02 and the arc 12.095132 x
#   2.60 = 31.447343: 77.207 (the workbook 12.87 + 12.87 + 20.02 + 31.45 = 77.21); R1.01 25.00 x
#   2.70 = 67.50, R1.02 29.00 x 2.70 = 78.30, R2.01 23.00 x 2.00 = 46.00, R2.02 27.00 x 2.00 =
#   54.00. The ceilings of the lower storeys are the slabs over them, as the floors; those under
#   the roof 29.26 / cos 30 = 33.786538 and 44.66 / cos 30 = 51.568926.
# The building parts: walls, centre line x height, 28.00 x 2.60 + the half circle pi 4 x 2.60 +
#   8.00 x 2.60 = 72.80 + 32.672564 + 20.80 = 126.272564 (5 walls); 36.00 x 2.70 + 10.00 x 2.70 =
#   124.20; 36.00 x 2.00 + 8.00 x 2.00 = 88.00; the sheet 338.47. Slabs: the floor and the ceiling
#   slab of the ground floor 2 x 111.298040 = 222.596079, the slab on the upper walls 85.49, the
#   roof on the top storey 85.49 / cos 30 = 98.715349.
place 15 25 40 < "$HERE/storeys-bay.scene" > bay.scene
mapfile -t rows < <(printf '%s\n' "0|Erdgeschoss|R0.01|2.5,4 8,4|1-5|3,-0.15|2,6|yes|" \
  "2.8|1. Obergeschoss|R1.01|5,1.5 5,5.5|6-10|3,-0.15|2,6|yes|" "5.7|Dachgeschoss|R2.01|2,4 7,4|11-15|3,-0.15|2,6|yes|" |
  place 15 25 40)
# Each room as LIST gives it: its story, area, perimeter, its height up to the top of its own
# walls (2.60, 2.70, in the attic 2.00) and its volume: under the slabs 36.96 x 2.60 = 96.10,
# 61.398129 x 2.60 = 159.64, 27.16 x 2.70 = 73.33, 46.56 x 2.70 = 125.71. The attic's rooms have
# no ceiling slab: the roof is their ceiling, and their volume reaches up to its underside, 2.00 +
# d tan 30 above the floor with d from the nearer eave line (the outline's outer face), from 0.30
# at the rooms' faces y 0.15 and 7.85 to 4.15 at the ridge. Across the rooms that section is
# 2 (2.00 x 3.85 + tan 30 (4.15^2 - 0.30^2) / 2) = 2 (7.70 + 0.577350 x 8.56625) = 25.291452, so
# R2.01 3.80 x 25.291452 = 96.107518 -> 96.11 and R2.02 5.80 x 25.291452 = 146.690422 -> 146.69
# (not the knee walls' 29.26 x 2.00 = 58.52 and 44.66 x 2.00 = 89.32).
after=$(printf '%s\n' LIST "@select class:ZevaDbAreaRoom" "")
wholeroad bay bay.scene "${rows[@]}"
listed='"R0.01" "Erdgeschoss" 36.96 25.00 2.60 96.10;"R0.02" "Erdgeschoss" 61.40 29.70 2.60 159.64;'
listed+='"R1.01" "1. Obergeschoss" 27.16 25.00 2.70 73.33;"R1.02" "1. Obergeschoss" 46.56 29.00 2.70 125.71;'
listed+='"R2.01" "Dachgeschoss" 29.26 23.00 2.00 96.11;"R2.02" "Dachgeschoss" 44.66 27.00 2.00 146.69'
expect "$(listed_rooms bay.txt | sed 's/"STANDARD" //' | paste -sd';')" "$listed" "the bay house's rooms as LIST gives them"
expect "$(storeyfigures bay Erdgeschoss "1. Obergeschoss" Dachgeschoss)" \
  "Erdgeschoss: 98.36 12.94 111.30 311.63 98.36 98.36; 1. Obergeschoss: 73.72 11.77 85.49 247.92 73.72 73.72; \
Dachgeschoss: 73.92 11.57 85.49 293.14 73.92 73.92; building: 282.28 36.28 852.69" "the bay house's storeys in the forms"
expect "$(areaxml bay)" "Erdgeschoss: R0.01 36.96 R0.02 61.4 = 98.36; 1. Obergeschoss: R1.01 27.16 R1.02 46.56 = 73.72; \
Dachgeschoss: R2.01 29.26 R2.02 44.66 = 73.92; Erdgeschoss: NRF 98.36 KGF 12.94 BGF 111.3; \
1. Obergeschoss: NRF 73.72 KGF 11.77 BGF 85.49; Dachgeschoss: NRF 73.92 KGF 11.57 BGF 85.49; Erdgeschoss: BRI 311.63; \
1. Obergeschoss: BRI 247.92; Dachgeschoss: BRI 293.14; building: BGF 282.28 BRI 852.69" "the bay house's area XML"
expect "$(roomrows bay/Trelvo_Massen_Räume1.xlsx "R0.01 R0.02 R1.01 R1.02 R2.01 R2.02")" "R0.01 65.00 36.96 36.96 25.00;\
R0.02 77.21 61.40 61.40 29.70;R1.01 67.50 27.16 27.16 25.00;R1.02 78.30 46.56 46.56 29.00;R2.01 46.00 29.26 33.79 23.00;\
R2.02 54.00 44.66 51.57 27.00;" "the bay house's room workbook"
# Each storey's group sums its rooms' wall rows (65.00 + 77.21, 67.50 + 78.30, 46.00 + 54.00), and
# the summary's total is the sum of the storeys: walls 142.21 + 145.80 + 100.00 = 388.01, floors
# 98.36 + 73.72 + 73.92 = 246.00, ceilings 98.36 + 73.72 + 33.79 + 51.57 = 257.44, perimeters
# 54.70 + 54.00 + 50.00 = 158.70.
cells bay/Trelvo_Massen_Räume1.xlsx Wandflächen > bay/wallrows.tsv
expect "$(for g in 01 02 03; do on "$g Summe" M bay/wallrows.tsv; done | paste -sd' ') \
$(for c in D F J L; do on Gesamtsumme "$c" bay/Trelvo_Massen_Räume1.xlsx.tsv; done | paste -sd' ')" \
  "142.21 145.80 100.00 388.01 246.00 257.44 158.70" "the room workbook's storey sums and total"
for format in x81 p81; do
  expect "$(roombill bay | grep "^$format ")" "$format R0.01 65.000 36.960 36.960 25.000; R0.02 77.207 61.398 61.398 29.695; \
01 142.207 98.358 98.358 54.695; R1.01 67.500 27.160 27.160 25.000; R1.02 78.300 46.560 46.560 29.000; \
02 145.800 73.720 73.720 54.000; R2.01 46.000 29.260 33.787 23.000; R2.02 54.000 44.660 51.569 27.000; \
03 100.000 73.920 85.356 50.000; Raumbuch 388.007 245.998 257.434 158.695" "the bay house's room bill ($format)"
done
expect "$(partfigures bay Erdgeschoss "1. Obergeschoss" Dachgeschoss)" \
  "Erdgeschoss 5.00 126.27; 1. Obergeschoss 5.00 124.20; Dachgeschoss 5.00 88.00; sheet 338.47" "the bay house's building-part workbook"
expect "$(partbills bay)" "x81 Erdgeschoss 126.273; 1. Obergeschoss 124.200; Dachgeschoss 88.000; Erdgeschoss 222.596; \
1. Obergeschoss 85.490; Dachgeschoss 98.715
p81 Erdgeschoss 126.273; 1. Obergeschoss 124.200; Dachgeschoss 88.000; Erdgeschoss 222.596; 1. Obergeschoss 85.490; \
Dachgeschoss 98.715" "the bay house's building-part bills"
echo "storeys-bay: BGF 111.30 / 85.49 / 85.49, BRI 852.69, the bay's room 61.40"
