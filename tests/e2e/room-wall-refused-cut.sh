#!/usr/bin/env bash
# End to end: a room wall whose cut to the room's height the modeler refuses is named, not written
# as a silent 0. A box of walls 0.30 thick and 2.75 high on the centre lines 0..4 x 0..3 with one
# room R1.01 (ZEVA_AREA_ROOM), written to the room workbook (ZEVA_ROOMQUANTITIES), whose sheet
# "Wandflächen" is read back (the face's length in J, its height in K, its area in M).
# The faces lie half the thickness inside the centre lines:
#   south and north 3.85 - 0.15 = 3.70 long, x 2.75 = 10.175 -> 10.18
#   east and west   2.85 - 0.15 = 2.70 long, x 2.75 =  7.425 ->  7.43
# Refused: the test module KvFaultsCmd makes the run's first two plane sections fail
# (`@failsections 2`); they are the first wall's cut at the room's top and its retry. That wall,
# Wand1 (the south wall, the first drawn, handle 5B), keeps 0 for all three; the transcript names
# it once with area, height and length and counts the 3 measures; the other three walls keep their
# figures; the run goes on and ends 0, as a take-off with a missing measure does.
# Broken off: with a third section refused (`@failsections 3`) the modeler gives up on the room
# itself. The command line names the room by number and name, its storey and the cause (status
# 153 with the modeler's words) on a line of its own, once; the run ends with status 1 at the
# command's line; no workbook is written and no wall is named as stated 0 in a record that is
# never written.
set -euo pipefail
PRODUCT="$(realpath "${1:?product folder}")"
E2E_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=common.sh
source "$E2E_DIR/common.sh"
expect() { [ "$1" = "$2" ] || fail "$3: '$1', not '$2'"; }
mkdir -p "$WORK/c"
box_scene c/box.dwg
# faces WORKBOOK: "WandN length height area;" per wall row of the sheet, in wall order.
faces() {
  python3 - "$E2E_DIR" "$1" << 'PY'
import sys
sys.path.insert(0, sys.argv[1])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[2], "Wandflächen")
rows = sorted(r for (c, r) in cells if c == "G" and cells[(c, r)] == "Gesamtfläche")
print("".join("%s %.2f %.2f %.2f;" % (cells[("C", r)], float(cells[("J", r)]), float(cells[("K", r)]),
                                       float(cells[("M", r)])) for r in rows))
PY
}
broken='Die Mengen des Raums "R1.01 STANDARD" im Geschoss "Erdgeschoss" ließen sich nicht berechnen (Status 153: Modellierer-Operation fehlgeschlagen: herbeigeführter Fehler); die Raumberechnung wurde abgebrochen, es wurden keine Raummengen ausgegeben.'
named='Warnung: QelDbWall 5B: Fläche, Höhe, Länge nicht ermittelt (Status 153: Modellierer-Operation fehlgeschlagen); der Mengensatz nennt dafür 0.'
for refused in 0 2 3; do
  { printf '%s\n' '@load ZevaAreasUi' '@load KvDemoAreasUi' '@open C:\box.dwg' AREASSTART R1.01 ZEVA_AREA_ROOM 2,1.5 '' \
      '@load ZevaQuantitiesUi' '@load KvDemoQuantitiesUi' ROOMQNTWORKBOOK
    [ "$refused" = 0 ] || printf '%s\n' '@load KvFaultsCmd' "@failsections $refused"
    printf '%s\n' ZEVA_ROOMQUANTITIES; } > "run$refused.kvs"
  # Each run with a home of its own: the sheet's settings a run stores are not the next one's.
  mkdir -p "home$refused"
  rc=0
  KORVEX_HOME="$WORK/home$refused" korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "run$refused.kvs" \
    --transcript "run$refused.txt" --xl-save "xl$refused" > "run$refused.out" 2> "run$refused.err" || rc=$?
  if [ "$refused" = 3 ]; then
    [ "$rc" = 1 ] || fail "broken off: status $rc, not 1: $(cat "run$refused.err")"
    expect "$(cat "run$refused.err")" \
      "korvex: error: run$refused.kvs:$(wc -l < "run$refused.kvs"): command ZEVA_ROOMQUANTITIES failed: $broken" \
      "broken off: the run's error"
    expect "$(grep -cxF "$broken" "run$refused.txt" || true)" 1 "broken off: the lines naming the room"
    expect "$(grep -c 'Warnung: ' "run$refused.txt" || true)" 0 "broken off: warnings"
    expect "$(ls "xl$refused" 2> /dev/null | wc -l)" 0 "broken off: workbooks written"
    expect "$(grep -c 'Room workbook written' "run$refused.txt" || true)" 0 "broken off: a workbook said written"
    continue
  fi
  [ "$rc" = 0 ] || fail "$refused sections refused: the run ended with status $rc: $(cat "run$refused.err")"
  workbook=$(ls "xl$refused"/Trelvo_Massen_R*.xlsx 2> /dev/null | head -1)
  [ -s "$workbook" ] || fail "$refused sections refused: the room workbook was not written"
  if [ "$refused" = 0 ]; then
    expect "$(faces "$workbook")" "Wand1 3.70 2.75 10.18;Wand2 2.70 2.75 7.43;Wand3 3.70 2.75 10.18;Wand4 2.70 2.75 7.43;" \
      "whole: the walls' faces"
    expect "$(grep -c 'Warnung: ' "run$refused.txt" || true)" 0 "whole: warnings"
    continue
  fi
  expect "$(faces "$workbook")" "Wand1 0.00 0.00 0.00;Wand2 2.70 2.75 7.43;Wand3 3.70 2.75 10.18;Wand4 2.70 2.75 7.43;" \
    "refused: the walls' faces"
  expect "$(grep -cxF "$named" "run$refused.txt" || true)" 1 "refused: the lines naming the south wall"
  expect "$(grep -c 'Warnung: QelDbWall ' "run$refused.txt" || true)" 1 "refused: the lines naming a wall"
  expect "$(grep -cxF 'Warnung: 3 Maße konnten nicht ermittelt werden.' "run$refused.txt" || true)" 1 \
    "refused: the run's count of missing measures"
done
echo "room-wall-refused-cut: the wall the modeler could not cut is named with its 3 measures, the other walls keep 10.18, \
7.43 and 7.43; the room the modeler gave up on is named with its storey and the cause, no workbook, status 1"
