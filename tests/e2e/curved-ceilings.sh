#!/usr/bin/env bash
# End to end: the rooms beside a curved wall under a flat slab, picked and measured by the room
# calculation, have their floors' area as ceiling, read back from the room bills (GAEB DA XML and
# GAEB 2000) and the room workbook. A table of three buildings: a curved wall ending on the corner of
# two outer walls, on the inner corner of an L and where an inner wall meets an outer one, radii 3
# and 8, bowing either way, one building turned and moved off the origin.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/curved-ceilings/c/out/Gaeb"
cd "$WORK/curved-ceilings"

# Outer walls 0.30, inner and curved walls 0.10, all 2.55 high on a slab 0.20 thick under 0.00 and
# under another on 2.55, both over the whole outline. Each curved wall runs on a chord of 3.00 (1.80 across, 2.40 along) from
# a wall's face to the joint, bulge tan(theta / 4) with sin(theta / 2) = 1.5 / r (r 3: tan 15 =
# 0.2679491924; r 8: 0.0945887848). The rooms' areas by hand (as in the rooms' own table,
# ArcJointRoomTests.cpp: the polygon of the faces' crossings, shoelace, and the face's segment
# rho^2 / 2 (t - sin t), t = 2 asin(c / (2 rho)), added on the centre's side, taken off on the
# other):
#   o, outer corner, r 3 bowing east: the 10 x 8 rectangle, an inner wall y = 5.6, the arc from
#     (8.2, 5.6) to the corner (10, 8): west 19.786971 + 0.468505 = 20.255476, east 1.118367 -
#     0.270326 = 0.848041.
#   i, inner corner, r 8 bowing west: the L (0,0) (10,0) (10,5) (6,5) (6,9) (0,9), an inner wall
#     y = 2.6, the arc from (7.8, 2.6) to (6, 5): west 37.530616 - 0.217665 = 37.312951, east
#     6.323888 + 0.225543 = 6.549431; turned 30 degrees and moved to (40, -25).
#   t, T-joint, r 3 bowing west: the rectangle, an inner wall x = 5 into the north wall at (5, 8),
#     an inner wall y = 5.6 east of it, the arc from (6.8, 5.6) to (5, 8): west 1.417197 -
#     0.398732 = 1.018465, east 8.598750 + 0.670546 = 9.269296.
# The rooms of the lower strips (no curved wall) are not picked. Under the flat slab each ceiling
# is its floor: the bills state both to three decimals, the workbook to two.
box='wall 0 0 10 0 0.3 2.55
wall 10 0 10 8 0.3 2.55
wall 10 8 0 8 0.3 2.55
wall 0 8 0 0 0.3 2.55'
boxslab='slab -0.2 0.2 -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15
slab 2.55 0.2 -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15'
printf 'units metres\nstorey 0\n%s\nwall 0 5.6 10 5.6 0.1 2.55\nwall 8.2 5.6 10 8 0.1 2.55 0.2679491924\n%s\n' \
  "$box" "$boxslab" > o.scene
printf '%s\n' "units metres" "storey 0" "wall 0 0 10 0 0.3 2.55" "wall 10 0 10 5 0.3 2.55" "wall 10 5 6 5 0.3 2.55" \
  "wall 6 5 6 9 0.3 2.55" "wall 6 9 0 9 0.3 2.55" "wall 0 9 0 0 0.3 2.55" "wall 0 2.6 10 2.6 0.1 2.55" \
  "wall 7.8 2.6 6 5 0.1 2.55 -0.0945887848" \
  "slab -0.2 0.2 -0.15 -0.15 10.15 -0.15 10.15 5.15 6.15 5.15 6.15 9.15 -0.15 9.15" \
  "slab 2.55 0.2 -0.15 -0.15 10.15 -0.15 10.15 5.15 6.15 5.15 6.15 9.15 -0.15 9.15" | place 30 40 -25 > i.scene
printf 'units metres\nstorey 0\n%s\nwall 5 0 5 8 0.1 2.55\nwall 5 5.6 10 5.6 0.1 2.55\nwall 6.8 5.6 5 8 0.1 2.55 -0.2679491924\n%s\n' \
  "$box" "$boxslab" > t.scene
# measure NAME POINTS...: the drawing made of NAME.scene, its rooms picked at the points, the
# room calculation stored and both room bills written, and the room workbook.
measure() {
  local name="$1" format
  shift
  "$PRODUCT/Bin/kvmksample" "$name.scene" "$name.dwg" > /dev/null
  { printf '%s\n' "@load ZevaAreasUi" "@load KvDemoQuantities" "@load KvDemoAreasUi" AREASSTART R0.01 ZEVA_AREA_ROOM "$@" ""
    printf '%s\n' "@load ZevaQuantitiesUi" "@load KvDemoQuantitiesUi" ROOMQNTWORKBOOK ZEVA_ROOMQUANTITIES \
      "@load ZevaGaebExportDb" "@load ZevaGaebExportUi" "@load KvDemoTenderUi" \
      TENDERUISETTING Area_Eval GAEBPath 'C:\out\Gaeb\'
    roomcalc
    for format in 1073 1072; do
      printf '%s\n' "@msgbox ok" "@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 \"Mein Haus\"; \
set 1040 \"EUR Euro\"; check $format; click 1074; ok }" ZEVA_GAEB_OUTPUT
    done
  } > "$name.kvs"
  run "$name.kvs" "$name" "$name.dwg"
}
# The floor and the ceiling of each room in both bills, and in the workbook's summary.
floors() {
  local format
  for format in x81 p81; do
    roombill "$1" | grep "^$format " | grep -oE 'R0\.0[12] [0-9.]+ [0-9.]+ [0-9.]+' | awk '{ printf "%s %s %s; ", $1, $3, $4 }'
  done
  roomrows "$1/Trelvo_Massen_Räume1.xlsx" "R0.01 R0.02" | awk -F'[ ;]' '{ print $1, $3, $4 ";", $6, $8, $9 }'
}
measure o "3,7" "9.6,6.2"
expect "$(floors o)" "R0.01 20.255 20.255; R0.02 0.848 0.848; R0.01 20.255 20.255; R0.02 0.848 0.848; \
R0.01 20.26 20.26; R0.02 0.85 0.85" "the outer corner's rooms"
measure i "$(echo 3,4 | place 30 40 -25)" "$(echo 9.5,3.2 | place 30 40 -25)"
expect "$(floors i)" "R0.01 37.313 37.313; R0.02 6.549 6.549; R0.01 37.313 37.313; R0.02 6.549 6.549; \
R0.01 37.31 37.31; R0.02 6.55 6.55" "the inner corner's rooms (turned and moved)"
measure t "5.3,6" "8,7"
expect "$(floors t)" "R0.01 1.018 1.018; R0.02 9.269 9.269; R0.01 1.018 1.018; R0.02 9.269 9.269; \
R0.01 1.02 1.02; R0.02 9.27 9.27" "the T-joint's rooms"
echo "the ceilings of the rooms beside curved walls under flat slabs are their floors"
