#!/usr/bin/env bash
# End to end: the plan's texts show a room's figures as the area XML states them, near the origin
# and in site coordinates. Two rooms under walls 0.30 thick (the inner wall 0.10) on the centre
# lines 0 .. 11.8025 x 0 .. 2.85, picked with ZEVA_AREA_ROOM, dissected (ZEVA_AREA_DISECTION),
# drawn as the plan draws them (ROOMSTAMPS), the area XML written (ZEVA_XML_OUTPUT):
#   01 between the faces 0.15 .. 5.85 x 0.15 .. 2.70: 5.70 x 2.55 = 14.535 -> 14.54, perimeter
#      2 x 8.25 = 16.50, the dissected face's edges 5.70 and 2.55;
#   02 between 5.95 .. 11.6525 and the same: 5.7025 x 2.55 = 14.541375 -> 14.54, perimeter
#      2 x 8.2525 = 16.505, a half: 16.51 (printf wrote the binary 16.50499... as 16.50 even at
#      the origin), the edges 5.7025 -> 5.70 and 2.55.
# Far out the walls' coordinates keep only the digits the site leaves, so every figure lies a hair
# off; the texts are the same.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
cd "$WORK"
expect() { [ "$1" = "$2" ] || fail "$3: '$1', not '$2'"; }
while read -r x0 y0; do
  at="($x0, $y0)"
  awk -v x0="$x0" -v y0="$y0" '$1 == "wall" { $2 += x0; $3 += y0; $4 += x0; $5 += y0 } { print }' CONVFMT=%.12g \
    > "s$x0.scene" <<'SCENE'
units metres
wall 0 0 11.8025 0 0.3 2.5
wall 11.8025 0 11.8025 2.85 0.3 2.5
wall 11.8025 2.85 0 2.85 0.3 2.5
wall 0 2.85 0 0 0.3 2.5
wall 5.9 0 5.9 2.85 0.1 2.5
SCENE
  "$PRODUCT/Bin/kvmksample" "s$x0.scene" "s$x0.dwg" > /dev/null || fail "$at: the drawing was not built"
  rm -rf registry c && mkdir -p registry c/out
  printf '%s\n' "@load ZevaAreasUi" "@load KvDemoQuantities" "@load KvDemoAreasUi" "@load KvDemoRoomPlan" ZEVA_AREA_ROOM \
    "$((x0 + 3)),$((y0 + 1))" "$((x0 + 9)),$((y0 + 1))" "" ZEVA_AREA_DISECTION ROOMSTAMPS AREASXMLFOLDER "C:\\out\\" \
    ZEVA_XML_OUTPUT > s.kvs
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --open "s$x0.dwg" --script s.kvs --transcript t.txt > out.txt \
    2> err.txt || fail "$at: korvex failed: $(tail -3 err.txt)"
  # Per room its number, areas and perimeter, and its edge labels (sorted) as the plan draws them.
  stamps="$(python3 - out.txt <<'PY'
import re, sys
rooms = re.findall(r"^Stamp of room (\S+):\n((?:  .*\n)*)", open(sys.argv[1], encoding="utf-8").read(), re.M)
out = []
for number, block in rooms:
    values = re.findall(r"^  (?:WF|RF|RBF|U) ([0-9.]+) ", block, re.M)
    edges = sorted(re.findall(r"^  ([0-9]+\.[0-9]+) m$", block, re.M))
    out.append(f"{number} {' '.join(values)} | {' '.join(edges)}")
print(";".join(out))
PY
)"
  expect "$stamps" "01 14.54 14.54 14.54 16.50 | 2.55 2.55 5.70 5.70;02 14.54 14.54 14.54 16.51 | 2.55 2.55 5.70 5.70" \
    "$at: the plan's texts"
  # The same rooms in the area XML: number, area, perimeter.
  xml="$(python3 - "c/out/s${x0}_fla.xml" <<'PY'
import sys
from xml.etree import ElementTree as ET
d = ET.parse(sys.argv[1]).getroot()
print(";".join(f"{r.get('Number')}: {r.find('TotalRoom/TotalArea[@Type=' + chr(39) + 'Real Area' + chr(39) + ']').get('Total')} "
               f"{r.get('Circumference')}" for r in d.iter("Room")))
PY
)"
  expect "$xml" "01: 14.54 16.5;02: 14.54 16.51" "$at: the area XML"
done << 'SITES'
0 0
1000000 5400000
3500000 5800000
SITES
echo "plan labels: the stamps' areas and perimeters (16.505 as 16.51) and the edge labels as the area XML states them, at the origin and at two sites"
