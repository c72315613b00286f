#!/usr/bin/env bash
# End to end: a dormer inside the exterior contour of the building it stands on. The house of
# dormer-exterior-contour.scene: 11 x 8 at (40, 20), walls 0.3 thick and 2.8 high whose outer
# faces are the eaves of its hip roof (35 degrees, plate 2.8, t = 0.2), so the exterior contour
# of its walls is the roof's plan contour, the rectangle (40, 20) .. (51, 28).
#
# The gable or the hipped dormer (Walmdachgaube) at insertion height 0.5, its 2.0 base line in the
# middle of a face, stands where the top z = 2.8 + t / cos 35 + d tan 35 reaches 3.3: d = (0.5 -
# 0.244155) / 0.700208 = 0.365385 in from the eave. Its front wall's outer face stands 0.12 less
# in, 0.245 inside the eave, and the whole dormer inside the contour. Its hole (as in
# roof-takeoff-faces.sh, H = 2.8 + 0.5 + 0.88 = 4.18 under the dormer roof over the walls' outer
# faces, H + 1.12 over the middle), in plan for a plane of base b:
#   ((H + 1.12 - b)^2 - (H + 0.12 - b)^2) / tan 35 + ((H + 0.12 - b)^2 - (H - b)^2) / tan 35
#   - 0.24 d - 2.0 (d - 0.12)
# top (b 3.044155) 4.846638 -> / cos 35 = 5.916648, underside (b 2.8) 5.627700 -> 6.870151,
# within the roof 0.2 x the mean 1.278680; every face 88 / cos 35 = 107.428164, volume 21.485633:
# exterior 101.511516, interior 100.558013, volume 20.206953, on each of the four faces (the
# hole reaches 2.5 / tan 35 = 3.57 up the face, short of the ridge 4 in; at its outer walls 1.5 /
# tan 35 = 2.14, short of the hips beside a base line in the middle of the 8 m faces).
#
# The take-off by the exterior contour (the sheet's single mode, a pick of the south wall): the
# walls on the contour, each measured on its outer side, the dormer's walls, which stand inside
# it, not at all, so the dormer changes nothing:
#   south and north walls: outer side 11 x 2.8 = 30.8, each end open on the contour (the end
#     faces are pieces of the east and west eaves) adds 0.3 x 2.8: 32.48, volume 11 x 0.3 x 2.8
#     = 9.24;
#   east and west walls: outer side 7.4 x 2.8 = 20.72 (their ends butt into the others' sides),
#     volume 7.4 x 0.3 x 2.8 = 6.216;
#   in all 2 x 32.48 + 2 x 20.72 = 106.4 = the contour's 38 m x 2.8, volume 30.912; the workbook
#   states its rows at the drawing's two decimals (the east and west walls' row 12.432 as 12.43)
#   and adds them so: 18.48 + 12.43 = 30.91.
# (Before, the contour's east and west runs, each the two end faces and a wall's side in one line,
# named only the first of their objects: the pick took the south and north walls alone, 64.96 /
# 18.48.) A pick of a dormer's wall finds no contour: its three walls close none; the run ends at
# that line with the sheet's reason.
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
"$PRODUCT/Bin/kvmksample" "$HERE/dormer-exterior-contour.scene" "$WORK/c/Samples/house.dwg" > /dev/null \
  || fail "the house was not built"
xlpy=""
for p in python3 /usr/bin/python3; do
  if "$p" -c 'import openpyxl' 2> /dev/null; then xlpy="$p"; break; fi
done
[ -n "$xlpy" ] || fail "no python3 with openpyxl (scripts/install-deps.sh installs it)"
# The script: the dormer of form $1 picked at $2 from $3 to $4 (none when $1 is -), the take-off
# records, then the sheet in its single mode picking the wall at $5 (the south wall, or a
# dormer's) and writing the workbook.
script() {
  printf '@load %s\n' ZevaRoofDb ZevaRoofUi KvDemoRoofUi KvDemoRoof ZevaQuantitiesDb KvDemoPartRecords \
    ZevaQuantitiesUi KvDemoQuantitiesUi
  printf '@open C:\\Samples\\house.dwg\n'
  [ "$1" = - ] || printf 'ZEVA_DORMER\nForm\n%s\nEinfügehöhe\n0.5\n@pick class:QelDbRoof#1 @ %s\n%s\n%s\n\n' "$1" "$2" "$3" "$4"
  printf 'ROOFPLACEDSHOW\nPARTRECORDS\n@msgbox yes if "Jetzt speichern?"\n'
  printf '@dialog ZevaQuantitiesUi:1015 { check 1102; page 1; check 1041; click 1043; page 0; click 1046; click 1045; ok }\n'
  printf 'ZEVA_BPQUANTITIES\n@pick %s\n\n@close\n' "$5"
}
# The workbook's wall rows (count, area, volume) and its sheet sum.
walls() {
  "$xlpy" - "$1" << 'PY'
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1], data_only=True)["Wände Standard"]
rows = [[v for v in r if v is not None] for r in ws.iter_rows(values_only=True)]
head = next(i for i, r in enumerate(rows) if r[:2] == ["Geschoss", "Stil"])
out = []
for r in rows[head + 1:]:
    if not r:
        continue
    count = next(v for v in r if isinstance(v, int))
    if r[0] == "Summe Blatt":  # ..., count, style, area, volume, positions
        out.append("sum %s %s %s" % (count, r[-3], r[-2]))
    elif not str(r[0]).startswith("Summe") and "gesamt" not in str(r[0]):  # ..., area, volume
        out.append("%s %s %s" % (count, r[-2], r[-1]))
print("|".join(out))
PY
}
while read -r form face pick first second start; do
  row="$form $face"
  rm -rf "$WORK/xl"
  script "$form" "$pick" "$first" "$second" 'class:QelDbWall#1 @ 45,20.1' > "$WORK/t.kvs"
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/t.kvs" --transcript "$WORK/t.txt" \
    --xl-save "$WORK/xl" > /dev/null 2> "$WORK/err.txt" || fail "$row: korvex failed: $(cat "$WORK/err.txt")"
  if [ "$form" != - ]; then
    grep -qxF "Dormer 1: base line from ${start//_/ }, length 2.0000" "$WORK/t.txt" \
      || fail "$row: the dormer stands elsewhere: $(grep '^Dormer 1' "$WORK/t.txt")"
    [ "$(roof_record "$WORK/t.txt" 1 'interiorArea|exteriorArea|volume')" = "interiorArea 100.558 exteriorArea 101.512 volume 20.207" ] \
      || fail "$row: the roof's take-off: $(roof_record "$WORK/t.txt" 1 'interiorArea|exteriorArea|volume')"
  fi
  book="$(ls "$WORK/xl"/Trelvo_Massen_Bauteile*.xlsx 2> /dev/null | head -1)"
  [ -s "$book" ] || fail "$row: no building-part workbook was saved"
  got="$(walls "$book")"
  [ "$got" = "2 64.96 18.48|2 41.44 12.43|sum 4 106.4 30.91" ] || fail "$row: the walls by the exterior contour: $got"
done << 'ROWS'
- - - - - -
Satteldachgaube south 45.5,22 44.5,22 46.5,22 (44.5000,_20.3654,_3.3000)
Satteldachgaube north 45.5,26 46.5,26 44.5,26 (46.5000,_27.6346,_3.3000)
Walmdachgaube east 49.5,24 49.5,23 49.5,25 (50.6346,_23.0000,_3.3000)
Walmdachgaube west 41.5,24 41.5,25 41.5,23 (40.3654,_25.0000,_3.3000)
ROWS
# The dormer's front wall (its fifth wall: the house's four come first) picked for the contour.
script Satteldachgaube 45.5,22 44.5,22 46.5,22 'class:QelDbWall#7 @ 45.5,20.5' > "$WORK/t.kvs"
rc=0
korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/t.kvs" --transcript "$WORK/t.txt" \
  --xl-save "$WORK/xl" > /dev/null 2> "$WORK/err.txt" || rc=$?
[ "$rc" = 1 ] && grep -qE 't\.kvs:24: command ZEVA_BPQUANTITIES refused the answer "\[pick [0-9A-F]+ @ 45\.5,20\.5,0\]" to "Wand der Außenkontur wählen": Keine Kontur gefunden\.' "$WORK/err.txt" \
  || fail "the dormer wall's pick is not refused at its line (korvex ended $rc): $(cat "$WORK/err.txt")"
echo "dormer inside the exterior contour: ok"
