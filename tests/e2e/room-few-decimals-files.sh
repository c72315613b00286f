#!/usr/bin/env bash
# End to end: a room whose sides have a few decimals more than the drawing's states each figure as
# the room XML and the bills state it: the room workbook's cells hold their quantities rounded to
# the drawing's two decimals, its sums add those, and a face's sizes stay as drawn.
# The room: walls on the centre lines (20, 30)-(24.3008, 30)-(24.3008, 33.8)-(20, 33.8), 0.30
# thick, 2.50 high; its faces inside run 20.15-24.1508 and 30.15-33.65, so 4.0008 and 3.50 long.
# A window 1.2345 x 2.10 sits in the south wall. By hand:
#   south and north faces 4.0008 x 2.50 = 10.002 -> 10.00
#   east and west faces   3.50 x 2.50 = 8.75
#   window 1.2345 x 2.10 = 2.59245 -> -2.59 (over 2.50, deducted); the room XML's south wall
#     10.002 - 2.59245 = 7.40955 -> 7.41 = 10.00 - 2.59
#   the room's walls 10.00 - 2.59 + 8.75 + 10.00 + 8.75 = 34.91, in the workbook's sums, its
#     summary and the room XML (7.41 + 8.75 + 10.00 + 8.75); the bills, at three decimals,
#     10.002 - 2.592 + 8.750 + 10.002 + 8.750 = 34.912
#   the summary's window surfaces 2.59245 -> 2.59 (the old summary showed 2.59245, a figure of
#     three decimals more than the drawing's kept as it was)
#   perimeter 2 x (4.0008 + 3.50) = 15.0016 -> 15.00 (the bills 15.002)
#   floor 4.0008 x 3.50 = 14.0028 -> 14.00 in the room XML
# The faces' lengths (4.0008, the window's 1.2345) are sizes, shown as drawn.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=room-reveals.sh
source "$(dirname "$0")/room-reveals.sh"
cat > "$WORK/d.scene" <<'SCENE'
units metres
material M
wallstyle W M=M
wall 20 30 24.3008 30 0.3 2.5
wall 24.3008 30 24.3008 33.8 0.3 2.5
wall 24.3008 33.8 20 33.8 0.3 2.5
wall 20 33.8 20 30 0.3 2.5
window 1 1.0 0.2 1.2345 2.1
SCENE
room_road
python3 - "$E2E_DIR" "${files[@]}" "$WORK/c/out/room-sheet/d_rmm.xml" <<'PY' || fail "the room workbook states another figure than its rounded one"
import sys
from xml.etree import ElementTree as ET
sys.path.insert(0, sys.argv[1])
import gaebsums
import xlsxcells
workbook, bill2000, bill, sheet_xml = sys.argv[2:6]
bad = []
def expect(what, got, want):
    if got != want:
        bad.append("%s is %r, not %r" % (what, got, want))
walls = xlsxcells.sheet_cells(workbook, "Wandflächen")
rows = sorted(r for (c, r) in walls if c == "C" and str(walls[(c, r)]).startswith("Wand"))
faces = sorted(walls.get(("M", r)) for r in rows if walls.get(("G", r)) == "Gesamtfläche")
expect("the room's whole wall faces", faces, [8.75, 8.75, 10.0, 10.0])
holes = [walls.get(("M", r)) for r in rows if walls.get(("G", r)) != "Gesamtfläche"]
expect("the window's row", holes, [-2.59])
expect("the faces' and the window's lengths, as drawn", sorted(walls.get(("J", r)) for r in rows),
       [1.2345, 3.5, 3.5, 4.0008, 4.0008])
total = next((walls.get(("M", r)) for (c, r) in walls if c == "C" and walls[(c, r)] == "Summe Raum Wände"), None)
expect("the room's wall sum", total, 34.91)
perimeter = xlsxcells.sheet_cells(workbook, "Raumumfang")
expect("the perimeter and its sums", {v for (c, r), v in perimeter.items() if c == "H" and isinstance(v, float)},
       {15.0})
summary = xlsxcells.sheet_cells(workbook, "Zusammenfassung")
labels = {summary.get(("C", r)): summary.get(("D", r)) for (c, r) in summary if c == "C" and summary.get(("A", r)) == "01"}
expect("the summary's walls", labels.get("Putz"), 34.91)
expect("the summary's window surfaces", labels.get("Fensterflächen"), 2.59)
expect("the summary's perimeter", {summary.get(("L", r)) for (c, r) in summary if c == "K" and summary[(c, r)] == "Estrich"},
       {15.0})
rooms = [r for r in ET.parse(sheet_xml).getroot().iter("Room") if r.get("RoomNumber") == "01"]
around = rooms[0].find("Circumference") if len(rooms) == 1 else None
expect("the room XML's perimeter", None if around is None else float(around.get("Length")), 15.0)
walls_xml = [float(w.get("Area")) for w in rooms[0].iter("Wall")] if len(rooms) == 1 else []
expect("the room XML's walls", walls_xml, [7.41, 8.75, 10.0, 8.75])
expect("the room XML's walls together", round(sum(walls_xml), 6), 34.91)
floor = None if around is None else around.find("SubArea")
expect("the room XML's floor", None if floor is None else float(floor.get("Area")), 14.0)
expect("the GAEB 2000 bill's wall sum", gaebsums.room_wall_sum(bill2000), "34.912")
expect("the GAEB DA XML bill's wall sum", gaebsums.room_wall_sum(bill), "34.912")
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
check_run "$WORK"
# A second room: the east wall curved, two windows of 2.625 m2 in the south wall and two equal
# ones in the north wall. Centre lines (20, 30)-(X, 30), an arc (X, 30)-(X, 33.8) bulging east,
# (X, 33.8)-(20, 33.8), (20, 33.8)-(20, 30), walls 0.30 x 2.50. The arc's inner face has the
# radius q = 2.50 about C = (xc, 31.9) (its centre line 2.65); the straight faces y = 30.15 and
# 33.65 lie 1.75 from C and meet it at xc + 2.50 cos(asin 0.7) = xc + 1.785357, so with
# xc = 24.1508 - 1.785357 = 22.365443 both run 20.15-24.1508, 4.0008 long. The centre line ends
# at X = xc + sqrt(2.65^2 - 1.9^2) = 24.212738, sweeping 2 asin(1.9 / 2.65) = 91.6116 deg
# (bulge tan(sweep / 4) = 0.4224761473). By hand:
#   curved face 2 x 2.50 x asin 0.7 = 3.876987 long, x 2.50 = 9.692469 -> 9.69 (bills 9.692)
#   south face 10.002 -> 10.00 less windows 1.25 x 2.10 and 1.75 x 1.50, each 2.625 -> 2.63:
#     the wall 10.00 - 2.63 - 2.63 = 4.74 in the sheet and the room XML (whose wall stated
#     10.002 - 5.25 = 4.752 -> 4.75, one room with two figures); bills 10.002 - 2 x 2.625 = 4.752
#   north face 10.00 less two equal windows 1.25 x 2.10, one sub-area of two pieces: 5.25 in the
#     sheet's row, the XML's sub-area and its material (which stated one window, 2.63, and
#     7.37) and 5.250 of 2 pieces in the bills (which deducted one, 2.625 of 1 piece); the wall
#     10.00 - 5.25 = 4.75 (bills 4.752)
#   west face 3.50 x 2.50 = 8.75
#   walls together 4.74 + 9.69 + 4.75 + 8.75 = 27.93; bills 4.752 + 9.692 + 4.752 + 8.750 = 27.946
#   the summary's window surfaces, its rows as shown, 2.63 + 2.63 + 5.25 = 10.51 (it stated each
#     wall's windows rounded once, 5.25 + 5.25 = 10.50)
#   perimeter 2 x 4.0008 + 3.50 + 3.876987 = 15.378587 -> 15.38
#   floor 4.0008 x 3.50 + 2.50^2 (asin 0.7 - 0.7 sqrt 0.51) = 14.0028 + 1.721859 = 15.724659 -> 15.72
rm -rf "$WORK/xl" "$WORK/c"
cat > "$WORK/d.scene" <<'SCENE'
units metres
material M
wallstyle W M=M
wall 20 30 24.2127382131 30 0.3 2.5
wall 24.2127382131 30 24.2127382131 33.8 0.3 2.5 0.4224761473
wall 24.2127382131 33.8 20 33.8 0.3 2.5
wall 20 33.8 20 30 0.3 2.5
window 1 0.8 0.2 1.25 2.1
window 1 2.4 0.8 1.75 1.5
window 3 0.8 0.2 1.25 2.1
window 3 2.4 0.2 1.25 2.1
SCENE
room_road
python3 - "$E2E_DIR" "${files[@]}" "$WORK/c/out/room-sheet/d_rmm.xml" <<'PY' || fail "the curved room's walls are not one figure in every file"
import re
import sys
from xml.etree import ElementTree as ET
sys.path.insert(0, sys.argv[1])
import gaebsums
import xlsxcells
workbook, bill2000, bill, sheet_xml = sys.argv[2:6]
bad = []
def expect(what, got, want):
    if got != want:
        bad.append("%s is %r, not %r" % (what, got, want))
walls = xlsxcells.sheet_cells(workbook, "Wandflächen")
rows = sorted(r for (c, r) in walls if c == "C" and str(walls[(c, r)]).startswith("Wand"))
expect("the sheet's rows (wall, part, area)", [(walls[("C", r)], walls.get(("G", r)), walls.get(("M", r))) for r in rows],
       [("Wand1_W", "Gesamtfläche", 10.0), ("Wand1_W", "Fenster1", -2.63), ("Wand1_W", "Fenster2", -2.63),
        ("Wand2_W", "Gesamtfläche", 9.69), ("Wand3_W", "Gesamtfläche", 10.0), ("Wand3_W", "Fenster1", -5.25),
        ("Wand4_W", "Gesamtfläche", 8.75)])
total = next((walls.get(("M", r)) for (c, r) in walls if c == "C" and walls[(c, r)] == "Summe Raum Wände"), None)
expect("the sheet's wall sum", total, 27.93)
summary = xlsxcells.sheet_cells(workbook, "Zusammenfassung")
labels = {summary.get(("C", r)): summary.get(("D", r)) for (c, r) in summary if c == "C" and summary.get(("A", r)) == "01"}
expect("the summary's walls and window surfaces", (labels.get("Putz"), labels.get("Fensterflächen")), (27.93, 10.51))
room = next(ET.parse(sheet_xml).getroot().iter("Room"))
xml_walls = [(float(w.get("Length")), float(w.get("Area")), [float(m.get("Area")) for m in w.iter("Material")],
              [float(s.get("Area")) for s in w.iter("SubArea")]) for w in room.iter("Wall")]
expect("the room XML's walls (length, area, material, sub-areas)", xml_walls,
       [(4.0, 4.74, [4.74], [10.0, 2.63, 2.63]), (3.88, 9.69, [9.69], [9.69]), (4.0, 4.75, [4.75], [10.0, 5.25]),
        (3.5, 8.75, [8.75], [8.75])])
around = room.find("Circumference")
expect("the room XML's perimeter and floor", (float(around.get("Length")), float(around.find("SubArea").get("Area"))),
       (15.38, 15.72))
expect("the GAEB 2000 bill's wall sum", gaebsums.room_wall_sum(bill2000), "27.946")
expect("the GAEB DA XML bill's wall sum", gaebsums.room_wall_sum(bill), "27.946")
text = open(bill2000, encoding="cp1252").read()
pair = re.search(r"Mengen-IDs: 3, 4.*?Stückzahl: ([0-9.]+) St.*?\[Menge\]([0-9.]+)", text, re.S)
expect("the GAEB 2000 bill's two equal windows (pieces, area)", pair and pair.groups(), ("2.000", "5.250"))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
check_run "$WORK"
# A third room: equal parts merged into one sub-area each, every file stating all the pieces.
# Walls on the centre lines (20, 30)-(28, 30)-(28, 36)-(20, 36), 0.30 thick, 2.50 high, faces
# 7.70 and 5.70 long; a floor slab below 0 and a ceiling slab from 2.50, both 0.20 thick. By hand:
#   north face 7.70 x 2.50 = 19.25 less two window assemblies 2.00 x 1.50 = 3.00 (over 2.50,
#     deducted), one sub-area of two pieces: 6.00 in the sheet's row and the summary's window
#     assembly surfaces, the room XML's sub-area 2.00 long, 1.50 high, 6 (it stated the depth 0
#     as its height, the height 1.5 as its area, and a material of 19.25 - 1.5 = 17.75); the
#     wall and its material 19.25 - 6.00 = 13.25; bills 6.000 of 2 pieces
#   walls 19.25 + 14.25 + 13.25 + 14.25 = 61.00
#   ceiling 7.70 x 5.70 = 43.89 less two columns standing in the room, 1.60 x 1.60 = 2.56 each:
#     5.12 (the XML stated one column's mantle, 4 x 1.60 x 2.50 = 16; the bills 2.560 of 1
#     piece); plus two beams 0.20 x 0.40 x 6.00 under it (axis at 2.35, top 2.55, 0.05 inside
#     the slab), each giving the ceiling its faces below the slab, two sides 6.00 x 0.35 and two
#     ends 0.20 x 0.35: 4.20 + 0.14 = 4.34, both 8.68 (XML and bills stated one, 4.34 of 1 piece)
#   ceiling 43.89 - 5.12 + 8.68 = 47.45 in the sheet, the summary, the room XML's Slab and its
#     material (which stated 43.89 - 16 + 4.34 = 32.23) and both bills (which stated
#     43.890 - 2.560 + 4.340 = 45.670)
rm -rf "$WORK/xl" "$WORK/c"
cat > "$WORK/d.scene" <<'SCENE'
units metres
material M
wallstyle W M=M
wall 20 30 28 30 0.3 2.5
wall 28 30 28 36 0.3 2.5
wall 28 36 20 36 0.3 2.5
wall 20 36 20 30 0.3 2.5
slab -0.2 0.2 19.85 29.85 28.15 29.85 28.15 36.15 19.85 36.15
slab 2.5 0.2 19.85 29.85 28.15 29.85 28.15 36.15 19.85 36.15
assembly 3 1.0 0.5 2.0 1.5
assembly 3 4.5 0.5 2.0 1.5
column 22.5 32.5 0 2.5 1.6 1.6
column 25.5 32.5 0 2.5 1.6 1.6
beam 21 34.5 27 34.5 2.35 0.2 0.4
beam 21 31 27 31 2.35 0.2 0.4
SCENE
room_road
python3 - "$E2E_DIR" "${files[@]}" "$WORK/c/out/room-sheet/d_rmm.xml" <<'PY' || fail "merged equal assemblies, columns and beams are not all their pieces in every file"
import re
import sys
from xml.etree import ElementTree as ET
sys.path.insert(0, sys.argv[1])
import gaebsums
import xlsxcells
workbook, bill2000, bill, sheet_xml = sys.argv[2:6]
bad = []
def expect(what, got, want):
    if got != want:
        bad.append("%s is %r, not %r" % (what, got, want))
walls = xlsxcells.sheet_cells(workbook, "Wandflächen")
expect("the sheet's north wall (part, pieces, area)",
       [(walls.get(("G", r)), walls.get(("D", r)), walls.get(("M", r))) for (c, r) in sorted(walls, key=lambda k: k[1])
        if c == "C" and walls[(c, r)] == "Wand3_W"], [("Gesamtfläche", 1.0, 19.25), ("Fensterelement1", 1.0, -6.0)])
ceiling = xlsxcells.sheet_cells(workbook, "Deckenflächen")
expect("the sheet's ceiling (part, pieces, area)",
       [(ceiling.get(("F", r)), ceiling.get(("E", r)), ceiling.get(("I", r))) for (c, r) in sorted(ceiling, key=lambda k: k[1])
        if c == "C" and ceiling[(c, r)] == "Decke1"],
       [("Gesamtfläche", 1.0, 43.89), ("Stütze1_Stuetze", 2.0, -5.12), ("Träger1_Traeger", 2.0, 8.68)])
summary = xlsxcells.sheet_cells(workbook, "Zusammenfassung")
row = next(r for (c, r) in summary if c == "C" and summary[(c, r)] == "Fensterelementflächen" and summary.get(("A", r)) == "01")
expect("the summary's assemblies, walls and ceiling",
       (summary.get(("D", row)), summary.get(("D", row + 1)), summary.get(("J", row))), (6.0, 61.0, 47.45))
room = next(ET.parse(sheet_xml).getroot().iter("Room"))
north = [w for w in room.iter("Wall") if w.get("Description") == "Wand3_W"][0]
expect("the room XML's north wall (area, material, sub-areas)",
       (north.get("Area"), [m.get("Area") for m in north.iter("Material")],
        [(s.get("Length"), s.get("Height"), s.get("Area")) for s in north.iter("SubArea")]),
       ("13.25", ["13.25"], [("7.7", "2.5", "19.25"), ("2", "1.5", "6")]))
slab = room.find("Slab")
expect("the room XML's ceiling (area, material, sub-areas)",
       (slab.get("Area"), [m.get("Area") for m in slab.iter("Material")],
        [(s.get("Name"), s.get("Area")) for s in slab.iter("SubArea")]),
       ("47.45", ["47.45"], [("Gesamtfläche", "43.89"), ("Stütze1_Stuetze", "5.12"), ("Träger1_Traeger", "8.68")]))
texts = {"GAEB 2000": (open(bill2000, encoding="cp1252").read(), r"\[Bez\]%s.*?Stückzahl: ([0-9.]+) St.*?\[Menge\]([0-9.]+)"),
         "GAEB DA XML": (open(bill, encoding="utf-8").read(), r"<span>%s</span>.*?Stückzahl: ([0-9.]+) St<.*?<Qty>([0-9.]+)<")}
for name, (text, pattern) in texts.items():
    for part in ("Fensterelement1", "Stütze1_Stuetze", "Träger1_Traeger"):
        m = re.search(pattern % part, text, re.S)
        expect("the %s bill's %s (pieces, area)" % (name, part), m and m.groups(),
               {"Fensterelement1": ("2.000", "6.000"), "Stütze1_Stuetze": ("2.000", "5.120"),
                "Träger1_Traeger": ("2.000", "8.680")}[part])
    m = re.search(r"Summe: 01.*?Deckenfläche: ([0-9.]+) m2", text, re.S)
    expect("the %s bill's ceiling sum" % name, m and m.group(1), "47.450")
    expect("the %s bill's wall sum" % name, gaebsums.room_wall_sum(bill2000 if name == "GAEB 2000" else bill), "61.000")
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
check_run "$WORK"
# A fourth room: a piece added by hand on the room sheet's sub-area page (it has no quantity
# number), in both runs of the sheet that write the room XML and the bills' calculation; the
# workbook is written by the sheet from the stored calculation after the XML's run. Walls on the
# centre lines (20, 30)-(25, 30)-(25, 34)-(20, 34), 0.30 x 2.50: faces 4.70 and 3.70 long. By hand:
#   south face 4.70 x 2.50 = 11.75 less the piece typed as 1.5 (a new piece is deducted): one
#     piece, -1.50 in the workbook's row (which counted no number as no piece: 0), the XML's
#     sub-area 1.5 and wall 10.25
#   walls 10.25 + 9.25 + 11.75 + 9.25 = 40.50; bills 40.500
# The piece once with the wall's finish (Putz), once left at the page's "(keine)", once tiled
# (Fliesen). Deducted, it is taken from the wall's finish in each: Putz 42.00 - 1.50 = 40.50 in
# the workbook's room line, its summary and the room XML's south wall 11.75 - 1.50 = 10.25. Left
# at "(keine)" it is a bare deduction, no finish of its own: no "(keine)" row or material (they
# stated "(keine)" 1.50 and a room sum of 42.00, 1.50 over its rows). Tiled, that part of the
# wall is Fliesen 1.50, in the workbook's room line, its summary and the XML's south wall. The
# room's walls are the signed sum of the rows in every file: 40.50, bills 40.500.
cat > "$WORK/d.scene" <<'SCENE'
units metres
material M
wallstyle W M=M
wall 20 30 25 30 0.3 2.5
wall 25 30 25 34 0.3 2.5
wall 25 34 20 34 0.3 2.5
wall 20 34 20 30 0.3 2.5
SCENE
for finish in Putz "(keine)" Fliesen; do
  rm -rf "$WORK/xl" "$WORK/c"
  # Page "Raummassen": the sub-areas cell of the first wall opens its sub-area page; there a row
  # is inserted, its finish typed (or left at the page's default), the grid scrolled right to its
  # area column and 1.5 typed into the new row.
  typed='cell 1137 275,72 "'"$finish"'"; '
  [ "$finish" = "(keine)" ] && typed=''
  room_sheet_edit='page 3; click 1114 305,42; page 0'
  room_sheet_nested='@dialog ZevaQuantitiesUi:1013 { click 1137 5,40; key INSERT; '"$typed"'click 1137 512,172; click 1137 512,172; click 1137 512,172; click 1137 512,172; cell 1137 330,72 "1.5"; ok }'
  room_road
  unset room_sheet_edit room_sheet_nested
  python3 - "$E2E_DIR" "$finish" "${files[@]}" "$WORK/c/out/room-sheet/d_rmm.xml" <<'PY' || fail "a piece added by hand ($finish) is not one piece of one finish in every file"
import sys
from xml.etree import ElementTree as ET
sys.path.insert(0, sys.argv[1])
import gaebsums
import xlsxcells
finish = sys.argv[2]
workbook, bill2000, bill, sheet_xml = sys.argv[3:7]
bad = []
def expect(what, got, want):
    if got != want:
        bad.append("%s: %s is %r, not %r" % (finish, what, got, want))
# The finishes the room states: Putz less the piece, and the piece's own unless it has none.
finishes = {"Putz": 40.5} if finish != "Fliesen" else {"Fliesen": 1.5, "Putz": 40.5}
walls = xlsxcells.sheet_cells(workbook, "Wandflächen")
rows = sorted(r for (c, r) in walls if c == "C" and str(walls[(c, r)]).startswith("Wand"))
got = [(walls[("C", r)], walls.get(("G", r)), walls.get(("H", r)), walls.get(("M", r))) for r in rows]
expect("the sheet's rows (wall, part, finish, area)", got,
       [("Wand1_W", "Gesamtfläche", "Putz", 11.75), ("Wand1_W", "Teilfläche1", finish, -1.5),
        ("Wand2_W", "Gesamtfläche", "Putz", 9.25), ("Wand3_W", "Gesamtfläche", "Putz", 11.75),
        ("Wand4_W", "Gesamtfläche", "Putz", 9.25)])
expect("the sheet's rows together", round(sum(a for (_, _, _, a) in got if isinstance(a, float)), 6), 40.5)
total = next((r for (c, r) in walls if c == "C" and walls[(c, r)] == "Summe Raum Wände"), None)
expect("the room's wall sum", total and walls.get(("M", total)), 40.5)
# The room's finish lines stand right above its sum, a finish in H and no operator in I.
lines, r = {}, (total or 1) - 1
while r > 0 and walls.get(("H", r)) and not walls.get(("I", r)):
    lines[walls[("H", r)]] = walls.get(("M", r))
    r -= 1
expect("the room's finish lines", lines, finishes)
summary = xlsxcells.sheet_cells(workbook, "Zusammenfassung")
said = {summary.get(("C", r)): summary.get(("D", r)) for (c, r) in summary if c == "C" and summary.get(("A", r)) == "01"}
expect("the summary's wall finishes", {k: v for k, v in said.items() if k in ("Putz", "Fliesen", "(keine)")}, finishes)
room = next(ET.parse(sheet_xml).getroot().iter("Room"))
xml_walls = [(float(w.get("Area")), {m.get("Name"): float(m.get("Area")) for m in w.iter("Material")},
              [(s.get("Surface"), float(s.get("Area"))) for s in w.iter("SubArea")]) for w in room.iter("Wall")]
south = {"Putz": 10.25} if finish != "Fliesen" else {"Fliesen": 1.5, "Putz": 10.25}
expect("the room XML's walls (area, finishes, sub-areas)", xml_walls,
       [(10.25, south, [("Putz", 11.75), (finish, 1.5)]), (9.25, {"Putz": 9.25}, [("Putz", 9.25)]),
        (11.75, {"Putz": 11.75}, [("Putz", 11.75)]), (9.25, {"Putz": 9.25}, [("Putz", 9.25)])])
expect("the room XML's finishes together",
       {k: round(sum(w[1].get(k, 0.0) for w in xml_walls), 6) for k in finishes}, finishes)
expect("the GAEB 2000 bill's wall sum", gaebsums.room_wall_sum(bill2000), "40.500")
expect("the GAEB DA XML bill's wall sum", gaebsums.room_wall_sum(bill), "40.500")
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
  check_run "$WORK"
done
# A fifth room: the fourth's walls with a floor slab below 0 and a ceiling slab from 2.50, both
# 0.20 thick, and the same hand piece of 1.5 deducted on the room sheet's sub-area page, from the
# floor (finish Estrich) or from the ceiling (finish Putz), left at "(keine)" or of another
# finish. By hand:
#   floor and ceiling 4.70 x 3.70 = 17.39; less the piece 17.39 - 1.50 = 15.89, in the sheet's
#     rows (17.39, -1.50), its room sum, the summary, the room XML's Floor or Slab and both bills
#     (15.890); the other one stays 17.39 (17.390)
#   left at "(keine)": a bare deduction, Estrich (or Putz) 15.89 and no "(keine)" line (the sheet
#     stated a room sum of 17.39, 1.50 over its rows, and "(keine)" 1.50 in its lines, the
#     summary and the XML's materials)
#   Parkett on the floor, Fliesen on the ceiling: that part has the other finish, 1.50, and the
#     leading one 15.89 (the sheet's room sum stated 17.39)
cat > "$WORK/d.scene" <<'SCENE'
units metres
material M
wallstyle W M=M
wall 20 30 25 30 0.3 2.5
wall 25 30 25 34 0.3 2.5
wall 25 34 20 34 0.3 2.5
wall 20 34 20 30 0.3 2.5
slab -0.2 0.2 19.85 29.85 25.15 29.85 25.15 34.15 19.85 34.15
slab 2.5 0.2 19.85 29.85 25.15 29.85 25.15 34.15 19.85 34.15
SCENE
for pass in "Bodenflächen (keine)" "Bodenflächen Parkett" "Deckenflächen (keine)" "Deckenflächen Fliesen"; do
  kind=${pass%% *} finish=${pass#* }
  # A fresh registry: the sub-area page lays out its columns as it first does (the walls' pages
  # above stored widths of their own).
  rm -rf "$WORK/xl" "$WORK/c" "$WORK/registry"
  # Page "Raummassen" showing the floors (or ceilings): the sub-areas cell of the room's one
  # surface opens its sub-area page; there a row is inserted, its finish typed (or left at the
  # page's default), the grid scrolled right to its area column and 1.5 typed into the new row.
  typed='cell 1137 275,72 "'"$finish"'"; '
  [ "$finish" = "(keine)" ] && typed=''
  room_sheet_edit='page 3; select 1039 "'"$kind"'"; click 1114 270,42; page 0'
  room_sheet_nested='@dialog ZevaQuantitiesUi:1013 { click 1137 5,40; key INSERT; '"$typed"'click 1137 512,182; click 1137 512,182; click 1137 512,182; click 1137 512,182; cell 1137 285,72 "1.5"; ok }'
  room_road
  unset room_sheet_edit room_sheet_nested
  python3 - "$E2E_DIR" "$kind" "$finish" "${files[@]}" "$WORK/c/out/room-sheet/d_rmm.xml" <<'PY' || fail "a piece deducted by hand from the $kind ($finish) is not one figure in every file"
import re
import sys
from xml.etree import ElementTree as ET
sys.path.insert(0, sys.argv[1])
import xlsxcells
kind, finish = sys.argv[2:4]
workbook, bill2000, bill, sheet_xml = sys.argv[4:8]
bad = []
def expect(what, got, want):
    if got != want:
        bad.append("%s %s: %s is %r, not %r" % (kind, finish, what, got, want))
floor = kind == "Bodenflächen"
# Per surface: its sheet, room sum label, finish, the summary's columns, the XML element, the bills' word.
surfaces = {"Bodenflächen": ("Summe Raum Boden", "Estrich", ("E", "F"), "Floor", "Bodenfläche"),
            "Deckenflächen": ("Summe Raum Decke", "Putz", ("I", "J"), "Slab", "Deckenfläche")}
summary = xlsxcells.sheet_cells(workbook, "Zusammenfassung")
room = next(ET.parse(sheet_xml).getroot().iter("Room"))
texts = (open(bill2000, encoding="cp1252").read(), open(bill, encoding="utf-8").read())
for sheet, (label, own, (name_col, value_col), element, word) in surfaces.items():
    edited = sheet == kind
    finishes = {own: 17.39}
    if edited:
        finishes = {own: 15.89} if finish == "(keine)" else {own: 15.89, finish: 1.5}
    cells = xlsxcells.sheet_cells(workbook, sheet)
    rows = sorted(r for (c, r) in cells if c == "H" and cells[(c, r)] in ("+", "-"))
    got = [(cells.get(("F", r)), cells.get(("G", r)), cells.get(("I", r))) for r in rows]
    want = [("Gesamtfläche", own, 17.39)] + ([("Teilfläche1", finish, -1.5)] if edited else [])
    expect("the %s sheet's rows (part, finish, area)" % sheet, got, want)
    total = next((r for (c, r) in cells if c == "C" and cells[(c, r)] == label), None)
    expect("the %s sheet's room sum" % sheet, total and cells.get(("I", total)), 15.89 if edited else 17.39)
    expect("the %s sheet's rows together" % sheet, round(sum(a for (_, _, a) in got if isinstance(a, float)), 6),
           15.89 if edited else 17.39)
    # The room's finish lines stand right above its sum, a finish in G and no operator in H.
    lines, r = {}, (total or 1) - 1
    while r > 0 and cells.get(("G", r)) and not cells.get(("H", r)):
        lines[cells[("G", r)]] = cells.get(("I", r))
        r -= 1
    expect("the %s sheet's finish lines" % sheet, lines, finishes)
    said = {summary.get((name_col, r)): summary.get((value_col, r)) for (c, r) in summary
            if c == name_col and summary.get(("A", r)) == "01" and summary.get((name_col, r)) != "Preis kumuliert"}
    expect("the summary's %s" % sheet, said, finishes)
    part = room.find(element)
    expect("the room XML's %s (area, finishes)" % element,
           part is not None and (float(part.get("Area")), {m.get("Name"): float(m.get("Area")) for m in part.iter("Material")}),
           (15.89 if edited else 17.39, finishes))
    for name, text in zip(("GAEB 2000", "GAEB DA XML"), texts):
        m = re.search(r"Summe: 01.*?%s: ([0-9.]+) m2" % word, text, re.S)
        expect("the %s bill's %s" % (name, word), m and m.group(1), "15.890" if edited else "17.390")
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
  check_run "$WORK"
done
echo "rooms of a few more decimals than the drawing's, one with a curved wall and two openings in a wall, one with equal assemblies, columns and beams merged, one with a piece added by hand of the wall's finish, of none and of another, one with such a piece deducted from its floor or ceiling: each figure one in the workbook, the XML and the bills"
