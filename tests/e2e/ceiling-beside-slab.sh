#!/usr/bin/env bash
# End to end: a room's ceiling is what lies over it, not a slab that only ends on its edge. A 10 x 8
# house from (30, 20) under a ceiling slab, and a 4 x 6 annex on its west side under a saddle roof
# of its own (30 degrees, gables west and east); the house's ceiling slab ends on the face of the
# wall the two share, which is the annex room's east edge. Walls 0.30, 2.80 high, the floor slab
# under both, the ceiling slab on the house's walls (2.80 to 3.00), the roof's plate at 2.80.
#   house 9.70 x 7.70 = 74.69 (floor and ceiling), perimeter 34.80;
#   annex 3.70 x 5.70 = 21.09, its ceiling the roof's underside, every face at 30 degrees: 21.09 /
#   cos 30 = 24.352750, perimeter 18.80.
# The annex's ceiling was the house's slab with 0.00 (the slab touches the room's outline, and a
# slab found above a room stands in for the roofs), in the room workbook and in both room bills.
# The room workbook prints on A4, one page wide, its header on every page.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"
mkdir -p "$WORK/ceiling/c/out/Gaeb"
cd "$WORK/ceiling"
cat > annex.scene <<'SCENE'
units metres
slab -0.2 0.2  25.85 19.85  40.15 19.85  40.15 28.15  25.85 28.15
wall 30 20 40 20 0.3 2.8
wall 40 20 40 28 0.3 2.8
wall 40 28 30 28 0.3 2.8
wall 30 28 30 20 0.3 2.8
wall 30 20 26 20 0.3 2.8
wall 26 20 26 26 0.3 2.8
wall 26 26 30 26 0.3 2.8
slab 2.8 0.2  29.85 19.85  40.15 19.85  40.15 28.15  29.85 28.15
roof 2.8  30 gable 30 gable  25.85 19.85  29.85 19.85  29.85 26.15  25.85 26.15
SCENE
"$PRODUCT/Bin/kvmksample" annex.scene annex.dwg > /dev/null
{
  printf '%s\n' "@load ZevaAreasUi" "@load KvDemoAreasUi" AREASSTART R0.01 ZEVA_AREA_ROOM 35,24 28,23 "" "@load ZevaQuantitiesUi" \
    "@load KvDemoQuantitiesUi" ROOMQNTWORKBOOK ZEVA_ROOMQUANTITIES "@load ZevaGaebExportDb" \
    "@load ZevaGaebExportUi" "@load KvDemoTenderUi" TENDERUISETTING Area_Eval GAEBPath 'C:\out\Gaeb\'
  roomcalc
  for format in 1073 1072; do
    printf '%s\n' "@msgbox ok" "@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 \"Anbau\"; \
set 1040 \"EUR Euro\"; check $format; click 1074; ok }" ZEVA_GAEB_OUTPUT
  done
} > annex.kvs
run annex.kvs annex annex.dwg
expect "$(roomrows annex/Trelvo_Massen_Räume1.xlsx "R0.01 R0.02" | awk -F'[ ;]' '{ print $3, $4, $5, $8, $9, $10 }')" \
  "74.69 74.69 34.80 21.09 24.35 18.80" "the house's and the annex's floors, ceilings and perimeters in the room workbook"
for format in x81 p81; do
  expect "$(roombill annex | grep "^$format " | grep -oE 'R0\.0[12] [0-9.]+ [0-9.]+ [0-9.]+ [0-9.]+' | awk '{ printf "%s %s %s %s; ", $1, $3, $4, $5 }')" \
    "R0.01 74.690 74.690 34.800; R0.02 21.090 24.353 18.800; " "the house's and the annex's floors, ceilings and perimeters in the room bill ($format)"
done
a4_pages annex/Trelvo_Massen_Räume1.xlsx
# Columns fitted to their longest texts (DejaVu Sans at 15 px, unhinted advances rounded up, 5 px
# kept free): on the wall sheet, C's "Summe Gruppe Wände" in bold is 193.06 px, so 194 + 5 = 199 px;
# G's "Gesamtfläche" 103.97 px, 104 + 5 = 109 px; no text over the 60-character cap, none wraps.
for py in python3 /usr/bin/python3; do "$py" -c 'import openpyxl' 2> /dev/null && break; done
expect "$("$py" -c '
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Wandflächen"]
wraps = sum(1 for row in ws.iter_rows() for c in row if c.alignment.wrap_text)
print(round(ws.column_dimensions["C"].width * 7), round(ws.column_dimensions["G"].width * 7), wraps)' \
  annex/Trelvo_Massen_Räume1.xlsx)" "199 109 0" "the wall sheet's columns C and G in pixels, wrapped cells"
check_run annex c/out
echo "ceiling beside a slab: the annex under its roof 24.353, the house under its slab 74.690"
