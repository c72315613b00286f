#!/usr/bin/env bash
# End to end: walls drawn without a wall style are taken off with their own width and height,
# beside a wall of a style, through the README's take-off script on a drawing opened by korvex
# --open. The walls lie off the origin and run east, south and west, one curved; figures by hand
# (the picked walls are measured on their centre lines, without corner clean-up):
#   east  (20,5)-(26,5),   0.24 x 2.75: length 6.00, area 6 x 2.75 = 16.50, volume x 0.24 = 3.96
#   south (20,14)-(20,10), 0.365 x 3.0: length 4.00, area 12.00, volume 4.38; its window
#         1.00 x 1.50 comes off the volume only: 1.0 x 1.5 x 0.365 = 0.5475 -> 0.55 (its area
#         "---": an opening below 2.5 m2 is not deducted from the area); its width, a dimension,
#         shows as drawn, 0.365, while its quantities are rounded to the drawing's two decimals
#   west  (45,8)-(40,8),   0.20 x 2.6:  length 5.00, area 13.00, volume 2.60
#   half circle (30,0)-(36,0), bulge 1, 0.3 x 2.5: radius 3, length pi x 3 = 9.42, measured on
#         the arc: area 3 pi x 2.5 = 23.5619 -> 23.56; volume (3.15^2 - 2.85^2) / 2 x pi x 2.5 =
#         0.9 pi x 2.5 = 7.0686 -> 7.07 (a styled wall on that arc gives the same figures)
#   the walls without style, their rows as shown added: 16.50 + 12.00 + 23.56 + 13.00 = 65.06 m2,
#         3.96 + 4.38 - 0.55 + 7.07 + 2.60 = 17.46 m3 (every part rounded to the drawing's
#         decimals, as the XML and the bills state them)
#   the wall of style "Mauerwerk" (0,0)-(10,0), 0.3 x 2.5: 10.00, 25.00, 7.50
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/c/out"
cd "$WORK"
cat > my-house.scene <<'SCENE'
units   metres
material  Mauerwerk
windowstyle Fenster
wall    20 5   26 5   0.24 2.75
wall    20 14  20 10  0.365 3.0
wall    30 0   36 0   0.3 2.5 1
wall    45 8   40 8   0.2 2.6
window  2  1.0 0.9  1.0 1.5
wallstyle Mauerwerk Mauerwerk=Mauerwerk
wall    0 0   10 0   0.3 2.5
SCENE
"$PRODUCT/Bin/kvmksample" my-house.scene my-house.dwg > /dev/null || fail "the scene was not built"
# The sample take-off that ticks every column of the range, the greyed ones too (width, length,
# height and the sub-areas, which the sheet's range page does not let a user tick).
printf '@load ZevaQuantitiesUi\n@load KvDemoQuantitiesUi\nQNTUIBPWORKBOOK\nZEVA_BPQUANTITIES\n' > takeoff.kvs
korvex --load ZevaBaseDb --load ZevaQuantitiesDb --open my-house.dwg --script takeoff.kvs \
  --xl-save xl --transcript transcript.txt > out.txt 2> err.txt || fail "the take-off failed: $(cat err.txt)"
grep -qx 'Loaded: 6 building parts' transcript.txt ||
  fail "not every wall and the window were loaded: $(grep Loaded transcript.txt)"
dump=xl/Trelvo_Massen_Bauteile1.txt
[ -s "$dump" ] || fail "no building-part workbook was saved"
# A cell's value, without its format, borders and boldness (an empty cell gives "").
cell() { grep -m1 -E "^Wände!$1 =( |\$)" "$dump" | sed -E "s/^Wände!$1 =( |\$)//; s/ \[.*//; s/(^| )[LTBR]1\/2.*//; s/(^| )bold.*//"; }
# The row of the sheet "Wände" whose sub-area ($1) has the length $2.
row() {
  local r
  for r in $(seq 10 40); do
    [ "$(cell "H$r")" = "$1" ] && [ "$(cell "L$r")" = "$2" ] && { echo "$r"; return; }
  done
  fail "no row \"$1\" of length $2 in the wall sheet"
}
# style, sub-area, width, length, height, area, volume
while read -r style sub width length height area volume; do
  [ "$style" = - ] && style=""
  r=$(row "\"$sub\"" "$length")
  got="$(cell "B$r")|$(cell "K$r")|$(cell "M$r")|$(cell "N$r")|$(cell "P$r")"
  [ "$got" = "$style|$width|$height|$area|$volume" ] || fail "row $r (length $length): $got, not $style|$width|$height|$area|$volume"
done <<'TABLE'
- Bauteilfläche 0.24 6.00 2.75 16.50 3.96
- Bauteilfläche 0.365 4.00 3.00 12.00 4.38
- Fenster1_Fenster 0.365 1.00 1.50 "---" -0.55
- Bauteilfläche 0.20 5.00 2.60 13.00 2.60
- Bauteilfläche 0.30 9.42 2.50 23.56 7.07
"Mauerwerk" Bauteilfläche 0.30 10.00 2.50 25.00 7.50
TABLE
# The sums of the two style groups.
sums=$(for r in $(seq 10 40); do
  if [ "$(cell "B$r")" = '"Summe Wandstil"' ] && [ -n "$(cell "N$r")" ]; then echo "$(cell "N$r")/$(cell "P$r")"; fi
done | sort -u | tr '\n' ' ')
[ "$sums" = "25.00/7.50 65.06/17.46 " ] || fail "the style sums are $sums, not 25.00/7.50 65.06/17.46"
