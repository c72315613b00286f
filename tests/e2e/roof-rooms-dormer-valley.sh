#!/usr/bin/env bash
# End to end: rooms under roofs that are more than one plain gable. An L house of two storeys off
# the origin whose upper storey lies under one roof over the L, hipped at its outer corner and
# meeting itself in a valley at its inner corner, with gables at both wings' ends; and an attic
# under a gable roof with a gable dormer typed into its south face. Each room goes the area road;
# LIST, the room workbook, the room XML and both room bills are read back.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
# Centre lines (20,10) (30,10) (30,14) (24,14) (24,20) (20,20): an east wing and a north wing,
# both 4.00 between centre lines, every wall 0.30 thick. The ground storey's walls 2.60 high
# under a slab 2.60..2.80; the upper storey on 2.80, its walls 1.00 high, the gable walls (east,
# walls 8, and north, 11) following the roof. The roof over the walls' outer faces, plate 3.80,
# 30 degrees on every eave, gables east and north, 0.20 thick. It is drawn twice: as one roof
# over the L ("one"), and as two roofs joined by the user's ZEVA_COMPROOF ("joined"), the east
# wing's hipped at its west end and the north wing's at its south end, so that each hip lies
# inside the other roof: their union is the same roof, hip and valley alike (in the square where
# the wings cross, u and v 0..4.30 as below, the east wing's roof stands d = min(f(v), u) over its
# eave, the north wing's min(f(u), v), and the higher of the two is the one roof's d).
ring="20 10 30 10 30 14 24 14 24 20 20 20 20 10"
outline="19.85 9.85 30.15 9.85 30.15 14.15 24.15 14.15 24.15 20.15 19.85 20.15"
# lhouse ROOFLINES...: the scene of the house under the roof lines given.
lhouse() {
  local roofs=("$@")
  printf '%s\n' "units metres" "material Mauerwerk" "wallstyle Aussenwand Mauer=Mauerwerk:0.3"
  for storey in "0 2.6" "2.8 1"; do
    read -r z h <<< "$storey"
    echo "storey $z"
    # shellcheck disable=SC2086
    set -- $ring
    while [ $# -gt 2 ]; do
      echo "wall $1 $2 $3 $4 0.3 $h"
      shift 2
    done
    [ "$z" != 0 ] || echo "slab 2.6 0.2 $outline"
  done
  printf '%s\n' "${roofs[@]}"
}
after=$(printf '%s\n' LIST "@select class:ZevaDbAreaRoom" "")
for l in one joined; do
  mkdir -p "$WORK/$l/c/out/Gaeb"
  cd "$WORK/$l"
  if [ "$l" = one ]; then
    before=""
    lhouse "roof 3.8 30 gable 30 30 gable 30 $outline" "wallroofline 8 11" > l.scene
  else
    before=$(printf '%s\n' "@load ZevaRoofDb" "@load ZevaRoofUi" ZEVA_COMPROOF "@pick class:QelDbRoof#1" \
      "@pick class:QelDbRoof#2" ELEVATION 0)
    lhouse "roof 3.8 30 gable 30 30 19.85 9.85 30.15 9.85 30.15 14.15 19.85 14.15" "wallroofline 8" \
      "roof 3.8 30 30 gable 30 19.85 9.85 24.15 9.85 24.15 20.15 19.85 20.15" "wallroofline 11" > l.scene
  fi
  wholeroad l l.scene "0|Erdgeschoss|R0.01|22,12|1-6|25,9.85|22,12|no|" \
    "2.8|1. Obergeschoss|R1.01|22,12|7-12|25,9.85|22,13|no|"

  # Both rooms fill the L between the walls' inner faces: 9.70 x 3.70 + 3.70 x 6.00 = 35.89 +
  # 22.20 = 58.09, perimeter 9.70 + 3.70 + 6.00 + 6.00 + 3.70 + 9.70 = 38.80.
  # Ground storey: closed by the slab at 2.60, 58.09 x 2.60 = 151.034; its faces 9.70, 3.70, 6.00
  # long x 2.60: 25.22, 9.62, 15.60 (walls 100.88), its ceiling 58.09.
  # Upper storey, under the roof. With u = x - 19.85, v = y - 9.85 (the roof's outer corner at 0),
  # the wings 4.30 wide, the underside stands 1.00 + d tan 30 above the floor, d the distance to
  # the eave of the face above. The hip runs from (0,0) and the valley from (4.30,4.30) to the
  # wings' ridges' meeting point (2.15,2.15), so where u >= v the face above is a face of the east
  # wing, d = f(v) = min(v, 4.30 - v), and where u <= v one of the north wing, d = f(u). The room
  # (u, v >= 0.30; u <= 10.00 with v <= 4.00 or v <= 10.00 with u <= 4.00) is symmetric about
  # u = v, so int d dA = 2 int_0.30^4.00 (10 - v) f(v) dv
  #   = 2 ([5 v^2 - v^3/3]_0.30^2.15 + [43 v - 7.15 v^2 + v^3/3]_2.15^4.00)
  #   = 2 (19.358708 + 16.221417) = 71.160250,
  # and the volume 58.09 x 1.00 + tan 30 x 71.160250 = 58.09 + 41.084389 = 99.174389.
  # LIST's height is the highest top of its walls, the gables' at the ridge, 1.00 + 2.15 tan 30 =
  # 2.241303. The gable faces (3.70 long, v 0.30..4.00): 3.70 + tan 30 x 2 x (2.15^2 - 0.30^2) / 2
  # = 3.70 + 2.616840 = 6.316840, as high as LIST's room; the knee-wall faces 9.70 and 6.00 x 1.00;
  # walls 2 x 9.70 + 2 x 6.00 + 2 x 6.316840 = 44.04; the sloped ceiling 58.09 / cos 30 = 67.076554.
  expect "$(listed_rooms l.txt | sed 's/"STANDARD" //' | paste -sd';')" \
    '"R0.01" "Erdgeschoss" 58.09 38.80 2.60 151.03;"R1.01" "1. Obergeschoss" 58.09 38.80 2.24 99.17' \
    "$l: the rooms as LIST gives them"
  cells l/Trelvo_Massen_Räume1.xlsx Zusammenfassung > summary.tsv
  expect "$(awk -F'\t' '$1 == "A" && $3 ~ /^R[01]/ { r[$2] = $3 } $1 == "C" && ($2 in r) && $3 == "Putz" { row[r[$2]] = $2 }
    { v[$1 "," $2] = $3 } END { for (n in row) print n, v["D," row[n]], v["J," row[n]] }' summary.tsv | sort | paste -sd';')" \
    "R0.01 100.88 58.09;R1.01 44.04 67.08" "$l: each room's walls and ceiling in the room workbook"
  lower="Wand1_Aussenwand 2.6 25.22, Wand2_Aussenwand 2.6 9.62, Wand3_Aussenwand 2.6 15.6, Wand4_Aussenwand 2.6 15.6, \
Wand5_Aussenwand 2.6 9.62, Wand6_Aussenwand 2.6 25.22"
  upper="Wand1_Aussenwand 1 9.7, Wand2_Aussenwand 2.24 6.32, Wand3_Aussenwand 1 6, Wand4_Aussenwand 1 6, \
Wand5_Aussenwand 2.24 6.32, Wand6_Aussenwand 1 9.7"
  bill="Wand1_Aussenwand 2.600 25.220, Wand2_Aussenwand 2.600 9.620, Wand3_Aussenwand 2.600 15.600, \
Wand4_Aussenwand 2.600 15.600, Wand5_Aussenwand 2.600 9.620, Wand6_Aussenwand 2.600 25.220, \
Wand1_Aussenwand 1.000 9.700, Wand2_Aussenwand 2.241 6.317, Wand3_Aussenwand 1.000 6.000, \
Wand4_Aussenwand 1.000 6.000, Wand5_Aussenwand 2.241 6.317, Wand6_Aussenwand 1.000 9.700"
  expect "$(roomfaces l)" "room xml $lower, $upper; x81 $bill; p81 $bill; " \
    "$l: the rooms' wall faces (height, area) in the room XML and both room bills"
  # The floors and ceilings: the ground storey's ceiling is the slab, 58.09, and the slab is the
  # upper storey's floor; the upper room's ceiling is the roof over it, 58.09 / cos 30 = 67.076554.
  # The bill's sums per room group: walls 100.880 and 2 x 9.70 + 2 x 6.00 + 2 x 6.316840 = 44.034.
  expect "$(python3 - c/out/l_rmm.xml c/out/Gaeb/l_rmm.x81 <<'PY'
import re, sys
from xml.etree import ElementTree as ET
for room in ET.parse(sys.argv[1]).getroot().iter("Room"):
    print(" ".join(f"{e.tag} {e.get('Area')}" for e in room.iter() if e.tag in ("Floor", "Slab")), end="; ")
text = re.sub(r"<[^>]+>", "\n", open(sys.argv[2], encoding="utf-8").read())
for m in re.finditer(r"Summe: (0[12])\s+Wandfläche: ([0-9.]+) m2\s+Bodenfläche: ([0-9.]+) m2\s+Deckenfläche: ([0-9.]+) m2", text):
    print(" ".join(m.groups()), end="; ")
PY
  )" "Slab 58.09; Floor 58.09 Slab 67.08; 01 100.880 0.000 58.090; 02 44.034 58.090 67.077; " \
    "$l: the rooms' floors and ceilings in the room XML and the room bill"
done

# The attic: centre lines 0..10 x 0..8, walls 0.30 of the style "Aussenwand", the knee walls
# south and north 2.00 high, the gable walls following a 45-degree saddle roof (plate 2.00 on the
# walls' outer faces, 0.20 thick, gables east and west). The user types a gable dormer on the
# south face: insertion height 1.00, its base line picked from (6,2) to (4,2). It stands where the
# roof's top, 2.00 + 0.20 / cos 45 + d = 2.282843 + d at d from the eave line y = -0.15, is 3.00:
# d = 0.717157, its walls' inner faces on y = 0.567157 and x = 4.00 and 6.00, 0.24 thick, the side
# walls 1.24 deep, made down to the floor (they stand in the room: floor sub-areas).
mkdir -p "$WORK/d/c/out/Gaeb"
cd "$WORK/d"
printf '%s\n' "units metres" "material Mauerwerk" "wallstyle Aussenwand Mauer=Mauerwerk:0.3" "storey 0" \
  "wall 0 0 10 0 0.3 2" "wall 10 0 10 8 0.3 2" "wall 10 8 0 8 0.3 2" "wall 0 8 0 0 0.3 2" \
  "roof 2 45 gable 45 gable -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15" "wallroofline 2 4" > d.scene
before=$(printf '%s\n' "@load ZevaRoofDb" "@load ZevaRoofUi" ZEVA_DORMER Form Satteldachgaube Einfügehöhe 1 \
  "@pick class:QelDbRoof#1 @ 6,2" 6,2 4,2 "" ELEVATION 0)
wholeroad d d.scene "0|Erdgeschoss|R0.01|5,4|1-4|3,-0.15|2,6|no|"
# The room 9.70 x 7.70 = 74.69 less the dormer walls' plan, 2 x 1.24 x 0.24 + 2.00 x 0.24 =
# 1.0752: 73.6148; the perimeter keeps the outline's 34.80. The dormer takes nothing off the
# room's faces of the house's walls: the knee walls 9.70 x 2.00 = 19.40, the gable walls up to the
# roof's underside 2 + d (d 0.30 .. 4.15 from either eave), 2 int_0.30^4.15 (2 + d) dd = 15.40 +
# 4.15^2 - 0.30^2 = 32.5325, their tops 2 + 4.15 = 6.15.
# LIST's volume: the space up to the roof's underside and, through the roof's opening, up to the
# dormer roof's underside. Under the main roof the space is as without the dormer (the dormer's
# inside closes the opening): 9.70 long over the gable's inner cross-section, the underside
# 2.00 + d over the floor at d from either eave line (d 0.30 .. 4.15), 2 int_0.30^4.15 (2 + d) dd
# = 32.5325, so 9.70 x 32.5325 = 315.56525; the dormer's walls take their share of the room's
# area: 315.56525 x 73.6148 / 74.69 = 311.022530. The dormer's inside: between its walls' inner
# faces x 4.00..6.00, from the front wall's inner face y0 = 0.567157 back; above the main roof's
# underside z = 2.15 + y and below the dormer roof's, which stands at the insertion height 1.00
# over the roof's top 3.00 on the walls' inner faces (4.00) and rises at 45 degrees to 5.00 over
# x = 5: z = 5 - |x - 5|. The clear height is A - u - (y - y0), u = |x - 5|, A = 2.85 - y0 =
# 2 + 0.20 sqrt 2 = 2.282843, so the inside is 2 int_0^1 (A - u)^2 / 2 du = (A^3 - (A - 1)^3) / 3
# = (11.896740 - 2.111156) / 3 = 3.261861. Together 311.022530 + 3.261861 = 314.284391. LIST's
# height stays the gables' top.
expect "$(listed_rooms d.txt | awk '{ print $4, $5, $6, $7 }')" "73.61 34.80 6.15 314.28" \
  "the attic with the dormer as LIST gives it"
expect "$(roomfaces d | sed 's/, Wand[567]_Standard [0-9.]* [0-9.]*//g')" "room xml Wand1_Aussenwand 2 19.4, \
Wand2_Aussenwand 6.15 32.53, Wand3_Aussenwand 2 19.4, Wand4_Aussenwand 6.15 32.53; x81 Wand1_Aussenwand 2.000 19.400, \
Wand2_Aussenwand 6.150 32.533, Wand3_Aussenwand 2.000 19.400, Wand4_Aussenwand 6.150 32.533; p81 Wand1_Aussenwand \
2.000 19.400, Wand2_Aussenwand 6.150 32.533, Wand3_Aussenwand 2.000 19.400, Wand4_Aussenwand 6.150 32.533; " \
  "the attic's faces of the house's walls with the dormer"
echo "roof-rooms-dormer-valley: the room under the valley 58.09 m2, 2.24 m, 99.17 m3, gable faces 6.32; the attic \
with a dormer 73.61 m2, 314.28 m3, gable faces 32.53"
