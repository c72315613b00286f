#!/usr/bin/env bash
# End to end: the net floor area form of the 1987 edition prints whole. The sample house
# (samples/scenes/house.scene) with the collection type set to DIN 277 (1987) on the options
# sheet, its two rooms made, and the net floor area form written through the evaluation dialog.
# By hand: between the wall faces R0.01 is 5.80 x 7.70 = 44.66 m2, R0.02 3.80 x 7.70 = 29.26 m2,
# both in column a (covered, enclosed on all sides), the storey 73.92. Printed (printable.py, and
# as PDF by the office suite, printpdf.py): both sheets A4 on a page each, one page wide, the
# header "Fläche m²" over a, b, c and "Summe", and the area kind "Hauptfläche", the formula
# "+ 5,80 * 7,70" and the height class "H>=1,50 m" whole.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$WORK/registry" "$WORK/c/out"
"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house.scene" "$WORK/house.dwg" > /dev/null || fail "the sample house was not built"
cat > "$WORK/forms.kvs" <<'KVS'
@load ZevaAreasUi
@load KvDemoQuantities
@load KvDemoAreasUi
@dialog ZevaAreasUi:11067 { page 1; select 1002 0; ok }
@dialog ZevaAreasUi:11074 { click 6 }
ZEVA_AREA_OPTIONS
AREASSTART
R0.01
ZEVA_AREA_ROOM
3,4
8,4

@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1047 { click 1073; page 1; click 1310; page 2; click 1090; ok }
ZEVA_AREA_NETGROSS
@pick class:QelDbWall#1 @ 5,-0.15

@select class:QelDbWall#1,class:QelDbWall#2,class:QelDbWall#3,class:QelDbWall#4,class:QelDbWall#5

5,4
@dialog ZevaAreasUi:1325 { ok }
ZEVA_AREA_GRV
@pick class:QelDbWall#1 @ 5,-0.15
@dialog ZevaAreasUi:1011 { select 1344 2; page 1; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 4; check 1357; check 1348; page 1; click 1167; ok }
ZEVA_AREA_EVAL
KVS
korvex --load ZevaBaseDb --load ZevaQuantitiesDb --open "$WORK/house.dwg" --script "$WORK/forms.kvs" \
  --transcript "$WORK/t.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/err.txt" \
  || fail "the form was not written: $(tail -3 "$WORK/err.txt")"
form="$WORK/xl/DIN277_NGF1.xlsx"
[ -s "$form" ] || fail "no net floor area form"
xlpy=""
for py in python3 /usr/bin/python3; do
  if "$py" -c 'import openpyxl, PIL' 2>/dev/null; then xlpy="$py"; break; fi
done
[ -n "$xlpy" ] || fail "no python3 with openpyxl and PIL (scripts/install-deps.sh installs them)"
"$xlpy" - "$form" <<'PY' || fail "the 1987 form's figures differ"
import sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1])
assert book.sheetnames == ["Netto-Grundfläche", "NGF Zusammenfassung"], book.sheetnames
ws = book["Netto-Grundfläche"]
assert [ws.cell(7, c).value for c in range(9, 13)] == ["a", "b", "c", "Summe"], [ws.cell(7, c).value for c in range(9, 13)]
rows = {ws.cell(r, 2).value: r for r in range(8, ws.max_row + 1) if ws.cell(r, 2).value}
for room, area in (("R0.01", 44.66), ("R0.02", 29.26)):
    r = rows[room]
    assert (ws.cell(r, 6).value, ws.cell(r, 9).value, ws.cell(r, 12).value) == ("Hauptfläche", area, area), \
        (room, [ws.cell(r, c).value for c in range(6, 13)])
total = next(r for r in range(8, ws.max_row + 1) if ws.cell(r, 1).value == "Erdgeschoss Summe")
assert ws.cell(total + 1, 9).value == 73.92 and ws.cell(total + 1, 12).value == 73.92, [ws.cell(total + 1, c).value for c in range(1, 13)]
PY
"$xlpy" "$HERE/printable.py" "$form" > "$WORK/printable.txt" 2>&1 || fail "the 1987 form does not print whole: $(head -5 "$WORK/printable.txt")"
command -v soffice > /dev/null && command -v pdftotext > /dev/null \
  || fail "no soffice and pdftotext to print the form (scripts/install-deps.sh installs them)"
mkdir -p "$WORK/pdf"
"$xlpy" "$HERE/printpdf.py" "$WORK/pdf" "$form:2" 2> "$WORK/pdf.err" || fail "the 1987 form does not print: $(head -5 "$WORK/pdf.err")"
pdftotext -layout "$WORK/pdf/DIN277_NGF1.pdf" "$WORK/pdf/form.txt"
for text in "Hauptfläche" "+ 5,80 \* 7,70" "H>=1,50 m"; do
  grep -q -- "$text" "$WORK/pdf/form.txt" || fail "the printed form does not show \"$text\" whole"
done
# The gross floor area and gross volume forms of the same edition. The floor-area command's sheet
# (ZevaAreasUi:1047 under this edition) takes the outline picked on the south wall's outer face as
# the gross floor plan, the walls' outlines as the construction area, the net area computed: by
# hand BGF 10.30 x 8.30 = 85.49 (the walls 0.30 on centre lines of 10 x 8); KGF the outer ring
# 85.49 - 9.70 x 7.70 = 10.80, each wall its centre line x 0.30: 3.00 + 3.00 + 2.40 + 2.40, and
# the inner wall 0.10 x 7.70 = 0.77: 11.57; NGF = BGF - KGF = 73.92 (the two rooms 44.66 +
# 29.26), each in column a, and the form's derived row says so in short, "NGF = BGF - KGF";
# the gross volume BRI 85.49 x 2.75 (the walls' height) = 235.10. Both forms print whole: A4,
# one page wide (two sheets, one sheet), every header text and the derived row's formula whole.
gfa="$WORK/xl/DIN277_BGF1.xlsx" gv="$WORK/xl/BRI1.xlsx"
[ -s "$gfa" ] && [ -s "$gv" ] || fail "no 1987 gross floor area or gross volume form"
"$xlpy" - "$gfa" "$gv" <<'PY' || fail "the 1987 gross forms' figures differ"
import sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1])
assert book.sheetnames == ["Brutto-Grundfläche", "BGF Anteile"], book.sheetnames
ws = book["Brutto-Grundfläche"]
assert [ws.cell(7, c).value for c in range(4, 16)] == ["a", "b", "c", "Summe"] * 3, [ws.cell(7, c).value for c in range(4, 16)]
rows = {ws.cell(r, 2).value: r for r in range(8, ws.max_row + 1) if ws.cell(r, 2).value}
walls = sorted(ws.cell(r, 8).value for b, r in rows.items() if b.startswith("KGF-"))
assert walls == [0.77, 2.4, 2.4, 3, 3], walls
assert ws.cell(rows["BGF-Kontur_1"], 12).value == 85.49, [ws.cell(rows["BGF-Kontur_1"], c).value for c in range(4, 16)]
derived = rows["NGF = BGF - KGF"]
assert ws.cell(derived, 4).value == 73.92 and ws.cell(derived, 7).value == 73.92, [ws.cell(derived, c).value for c in range(4, 16)]
total = next(r for r in range(8, ws.max_row + 1) if ws.cell(r, 1).value == "Erdgeschoss Summe")
assert [ws.cell(total + 1, c).value for c in (4, 7, 8, 11, 12, 15)] == [73.92, 73.92, 11.57, 11.57, 85.49, 85.49], \
    [ws.cell(total + 1, c).value for c in range(4, 16)]
assert ws.cell(total + 2, 2).value is None, "the parts add up: no rounding note"
ws = openpyxl.load_workbook(sys.argv[2])["Brutto-Rauminhalt"]
main = next(r for r in range(8, ws.max_row + 1) if ws.cell(r, 2).value == "Brutto-Rauminhalt")
assert [ws.cell(main, c).value for c in (4, 7, 8, 11)] == [85.49, 2.75, 235.1, 235.1], [ws.cell(main, c).value for c in range(1, 12)]
grand = next(r for r in range(8, ws.max_row + 1) if ws.cell(r, 1).value == "Gesamtsumme")
assert ws.cell(grand + 1, 11).value == 235.1, [ws.cell(grand + 1, c).value for c in range(1, 12)]
PY
for f in "$gfa" "$gv"; do
  "$xlpy" "$HERE/printable.py" "$f" > "$WORK/printable.txt" 2>&1 || fail "a 1987 gross form does not print whole: $(head -5 "$WORK/printable.txt")"
done
"$xlpy" "$HERE/printpdf.py" "$WORK/pdf" "$gfa:2" "$gv:1" 2> "$WORK/pdf.err" || fail "a 1987 gross form does not print: $(head -5 "$WORK/pdf.err")"
pdftotext -layout "$WORK/pdf/DIN277_BGF1.pdf" "$WORK/pdf/gfa.txt"
grep -q "NGF = BGF - KGF" "$WORK/pdf/gfa.txt" || fail "the printed gross floor area form does not show its formula whole"
echo "the 1987 net floor area, gross floor area and gross volume forms print whole"
