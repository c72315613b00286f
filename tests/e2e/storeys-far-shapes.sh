#!/usr/bin/env bash
# End to end: the L-shaped house of three storeys with a curved wall and the hip house with its
# garage (storeys-road.sh's, turned as there) far from the origin, in surveyor's coordinates,
# through the whole road (storeys-lib.sh's wholeroad); every file written there states what the
# same building's files state beside the origin.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/storeys-far-shapes/c/out/Gaeb"
cd "$WORK/storeys-far-shapes"

# The L (storeys-road-l.scene, turned 30 degrees; its figures derived in storeys-road.sh): BGF
# 102.69 / 102.69 / 64.89 = 270.27, KGF 38.14 (the ground floor's NRF the rooms' 88.89), BRI
# 282.40 + 318.34 + 229.73 = 830.47; the curved wall's rooms 58.87 and 30.02.
lrows() {
  printf '%s\n' "0|Erdgeschoss|R0.01|3,5 10,3|1-7|5,-0.15|3,8|yes|" "2.75|1. Obergeschoss|R1.01|2,5 8,3|8-14|5,-0.15|2,8|yes|" \
    "5.85|Dachgeschoss|R2.01|3,2 3,7|15-19|3,-0.15|3,5|yes|" | place 30 "$1" "$2"
}
lparts="Erdgeschoss 7.00 127.70; 1. Obergeschoss 7.00 156.60; Dachgeschoss 5.00 91.20; sheet 375.50"
lpartbill="Erdgeschoss 127.699; 1. Obergeschoss 156.600; Dachgeschoss 91.200; Erdgeschoss 205.380; 1. Obergeschoss 102.690; \
Dachgeschoss 74.929"
lforms="Erdgeschoss: 88.89 13.80 102.69 282.40 88.89 88.89; 1. Obergeschoss: 88.52 14.17 102.69 318.34 88.52 88.52; \
Dachgeschoss: 54.72 10.17 64.89 229.73 54.72 54.72; building: 270.27 38.14 830.47"
# The hip house (storeys-road-hip.scene, turned -20 degrees, the hip roof joined with the
# garage's and converted into roof slabs first; derived in storeys-road.sh): centre lines 11 x 9,
# the outline 11.30 x 9.30 = 105.09 on each storey, BGF 315.27; KGF 12.87 + 13.65 + 12.00 = 38.52;
# BRI 105.09 x 2.80 = 294.25, 105.09 x 2.90 = 304.76, the attic to the slabs' upper side 92.7779 +
# 177.3045 = 270.08, 869.09 in all. The attic's room 10.70 x 8.70 = 93.09, its living area from
# the roof zones picked on the four faces: below 1 m the ring 93.09 - 10.50 x 8.50 = 3.84 left
# out, 1 m to 2 m the ring 89.25 - 8.50 x 6.50 = 34.00 counted half, 93.09 - 3.84 - 17.00 = 72.25.
# The walls 40 x 2.60 + 9 x 2.60 = 127.40, 57 x 2.70 = 153.90, 40 x 0.60 = 24.00; the slabs 2 x
# 105.09 = 210.18, 105.09, the roof slabs 105.09 / cos 45 = 148.620 and the garage's 9.00 / cos 30
# = 10.392. Before, at (40, -25) the join lost the house's roof (only the garage's two roof slabs,
# and the attic's roof-zone pick refused: "Am Punkt wurde kein Dach gefunden."), at 3,500 / 5,800
# km the join failed, and at 1,000 / 5,400 km the attic's living area came out 72.67.
hiprows() {
  printf '%s\n' "0|Erdgeschoss|R0.01|2,4 7,4|1-5|5,-0.15|2,2|yes|" "2.8|1. Obergeschoss|R1.01|5,7.5 3,3 9,3|6-11|5,-0.15|5,7|yes|" \
    "5.7|Dachgeschoss|R2.01|5,4|12-15|5,-0.15|5,3|yes|5.5,0.2 5.5,0.8* 10.8,4.5 10.2,4.5* 5.5,8.8 5.5,8.2* 0.2,4.5 0.8,4.5*" |
    place -20 "$1" "$2"
}
hipparts="Erdgeschoss 5.00 127.40; 1. Obergeschoss 6.00 153.90; Dachgeschoss 4.00 24.00; sheet 305.30"
hippartbill="Erdgeschoss 127.400; 1. Obergeschoss 153.900; Dachgeschoss 24.000; Erdgeschoss 210.180; 1. Obergeschoss 105.090; \
Dachgeschoss 148.620; Erdgeschoss 10.392"
hipforms="Erdgeschoss: 92.22 12.87 105.09 294.25 92.22 92.22; 1. Obergeschoss: 91.44 13.65 105.09 304.76 91.44 91.44; \
Dachgeschoss: 93.09 12.00 105.09 270.08 93.09 72.25; building: 315.27 38.52 869.09"
hipbefore=$(printf '%s\n' "@load ZevaRoofDb" "@load ZevaRoofUi" ZEVA_COMPROOF "@pick class:QelDbRoof#1" "@pick class:QelDbRoof#2" \
  ZEVA_COMPROOF_CONVERT "@select class:QelDbMassElem#1" "" _ZEVA_ROO_YES_KW Standard)
# The same house with its joined roof left a composite roof (not converted): the attic's roof
# zones picked on the composite roof, one point in each zone, give each zone whole (the roof is one
# object), below 1 m the ring 3.84 left out, 1 m to 2 m the ring 34.00 counted half: the living
# area 72.25 as under the roof slabs; the attic's gross volume ends at the composite roof's upper
# side as at the slabs', 270.08 (869.09 in all); in the building-part bills the composite roof's
# top, 148.620 + 10.392 = 159.012, on the attic. Before, every pick gave the ring outside the 2 m
# line counted from the roof's eaves, 93.09 - 7.866 x 5.866 = 46.95; at 3,500 / 5,800 km no zone
# was made (the sub-area grid had no second row); the gross volume went up to the storey's height,
# 315.27; and far out the room quantities gave every room of the house the whole roof's top,
# 159.01, as its roof (the roof over the room was cut in site coordinates and the cut failed).
hipcrows() { hiprows "$@" | sed 's/^\(5\.7|.*|\)\([^ |]* [^ |]*\) .*$/\1\2/'; }
hipcforms="$hipforms"
hipcpartbill="Erdgeschoss 127.400; 1. Obergeschoss 153.900; Dachgeschoss 24.000; Erdgeschoss 210.180; 1. Obergeschoss 105.090; \
Dachgeschoss 159.012"
hipcbefore=$(printf '%s\n' "@load ZevaRoofDb" "@load ZevaRoofUi" ZEVA_COMPROOF "@pick class:QelDbRoof#1" "@pick class:QelDbRoof#2")

# shape NAME SCENE ROWS FORMS PARTS PARTBILL BEFORE NEAR: the building at NEAR (moved as in
# storeys-road.sh) and at two site coordinates, each through the whole road; the forms' and the
# building parts' figures of each, and every file of the far ones against the near one's
# (samefiles), among them the building-part files row by row (far out the records of straight
# walls turned off the axes kept the length 0, so that equal walls were not grouped into one
# row) and the printed formula of a circle segment in the NRF and living-area forms and the area
# XML (it takes as many decimals as give the shown area; far out the radius 6.325, a hair short
# of its half, printed 6,32, and two decimals did: 6,32 * 6,32 * ... for 6,325 * 6,325 * ...).
shape() {
  local name="$1" scene="$2" rows="$3" forms="$4" parts="$5" partbill="$6" at x y
  before="$7"
  for at in "near $8" "east 3500000 5800000" "north 1000000 5400000"; do
    read -r at x y <<< "$at"
    place "${scene#*:}" "$x" "$y" < "$HERE/${scene%%:*}" > "$name-$at.scene"
    mapfile -t road < <("$rows" "$x" "$y")
    wholeroad "$name-$at" "$name-$at.scene" "${road[@]}"
    expect "$(storeyfigures "$name-$at" Erdgeschoss "1. Obergeschoss" Dachgeschoss)" "$forms" "$name at $x / $y: the forms"
    expect "$(partfigures "$name-$at" Erdgeschoss "1. Obergeschoss" Dachgeschoss)" "$parts" \
      "$name at $x / $y: the building-part workbook"
    expect "$(partbills "$name-$at")" "x81 $partbill
p81 $partbill" "$name at $x / $y: the building-part bills"
    [ "$at" = near ] || samefiles "$name-near" "$name-$at"
  done
}
# The L's walls of 5.70 and 9.70 on a storey 2.55 high have exact halves, 14.535 and 24.735, shown
# to two decimals in the room workbook and the room-quantities XML as 14.54 and 24.74 (sums 79.97,
# 58.76, 138.73, 419.33); far out they are measured a few 1e-10 short and were shown 14.53 and 24.73.
shape l storeys-road-l.scene:30 lrows "$lforms" "$lparts" "$lpartbill" "" "40 -25"
shape hip storeys-road-hip.scene:-20 hiprows "$hipforms" "$hipparts" "$hippartbill" "$hipbefore" "40 -25"
shape hipc storeys-road-hip.scene:-20 hipcrows "$hipcforms" "$hipparts" "$hipcpartbill" "$hipcbefore" "40 -25"
echo "storeys-far-shapes: the L (BRI 830.47) and the hip house (BRI 869.09, attic living 72.25, converted or not) at 3,500 / 5,800 km and \
1,000 / 5,400 km as beside the origin"
