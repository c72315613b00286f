#!/usr/bin/env bash
# End to end: one room behind a curved wall gives the same figures in every file written of it,
# read back from each: the room workbook (sheets "Wandflächen", "Raumumfang" and its summary), the
# room sheet's XML output (_rmm.xml), the DIN 277 net floor area form (the room's row, whose
# printed formula works out to it, and the form's summary), the area evaluation XML (_fla.xml)
# and the room bill in GAEB DA XML (.x81) and in GAEB 2000 (.p81).
# The room: a straight wall (20, 30)-(30, 30) and a half-round wall on its ends (centre (25, 30),
# r 5), both 0.30 thick and 2.50 high; it lies inside the face r 4.85 above the straight wall's
# face y = 30.15 (t = 0.15):
#   area      4.85^2 acos(t / 4.85) - t sqrt(4.85^2 - t^2) = 35.494289 -> 35.49
#   curved    4.85 (pi - 2 asin(t / 4.85)) = 14.936677 long, x 2.50 = 37.341691 -> 37.34
#   straight  2 sqrt(4.85^2 - t^2) = 9.695360 long, x 2.50 = 24.238399 -> 24.24
#   perimeter 14.936677 + 9.695360 = 24.632037 -> 24.63; walls together 61.580090 -> 61.58
# The bills state three decimals (37.342, 24.238, 24.632, 61.580), the others two; each is the
# figure above rounded to its decimals.
# The same room of other sweeps and radii, on a table of positions and turns (the walls 0.30
# thick and 2.50 high, the curved one over the sweep s on the centre-line radius r, the straight
# one on its chord, y = c = r cos(s / 2) about the centre, below it beyond a half round): the room
# lies inside the face r - 0.15 = q above the face y = c + 0.15 = h:
#   area      q^2 acos(h / q) - h sqrt(q^2 - h^2)
#   curved    2 q acos(h / q) long, straight 2 sqrt(q^2 - h^2) long, each x 2.50
#   120 deg, r 3.30: q 3.15, h 1.80: area 4.897814, curved 6.064070 (15.160174), straight
#     5.170106 (12.925266), perimeter 11.234176
#   300 deg, r 2.40: q 2.25, h -1.928461: area 15.399814, curved 11.701790 (29.254476), straight
#     2.318222 (5.795555), perimeter 14.020012
# Turned less than a half turn, the straight face's west end stays the room's lowest corner and
# the straight face Wand1. A row's first figure is the floor its walls stand on (a storey's base,
# the working elevation set to it before the room is picked): on the upper floor 3.00 the room is
# the same.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road" "$WORK/c/out/Gaeb" "$WORK/c/out/room-sheet"
# d_scene SWEEP R X0 Y0 TURN: the room's two walls, 0.30 thick and 2.50 high, the curved one over
# SWEEP degrees counter-clockwise on the centre-line radius R about O, symmetric about O's y axis
# above its chord, the straight one on that chord; turned TURN degrees about O, O moved to (X0, Y0).
d_scene() {
  python3 - "$@" <<'PY'
import math, sys
sweep, r, x0, y0, turn = (float(v) for v in sys.argv[1:6])
c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
at = lambda x, y: (x0 + c * x - s * y, y0 + s * x + c * y)
half = math.radians(sweep) / 2
a, b = (r * math.sin(half), r * math.cos(half)), (-r * math.sin(half), r * math.cos(half))
print("units metres\nmaterial M\nwallstyle W M=M")
print("wall %.10f %.10f %.10f %.10f 0.3 2.5" % (*at(*b), *at(*a)))
print("wall %.10f %.10f %.10f %.10f 0.3 2.5 %.12f" % (*at(*a), *at(*b), math.tan(math.radians(sweep) / 4)))
print("# room at %.6f,%.6f" % at(0, (r * math.cos(half) + r) / 2))
PY
}
while read -r floor sweep r x0 y0 turn figures; do
row="$sweep degrees, r $r, about ($x0, $y0) turned $turn, on the floor $floor"
rm -rf "$WORK/xl" "$WORK/c/out"
mkdir -p "$WORK/c/out/Gaeb" "$WORK/c/out/room-sheet"
d_scene "$sweep" "$r" "$x0" "$y0" "$turn" | sed "1a storey $floor" > "$WORK/d.scene"
pick=$(sed -n 's/^# room at //p' "$WORK/d.scene")
"$PRODUCT/Bin/kvmksample" "$WORK/d.scene" "$WORK/c/road/d.dwg" > /dev/null || fail "$row: the drawing was not built"
sed -e "s/^25,32\$/$pick/" -e "s/^ZEVA_AREA_ROOM\$/ELEVATION\n$floor\n&/" > "$WORK/d.kvs" <<'KVS'
@load ZevaBaseDb
@load ZevaQuantitiesDb
@load ZevaAreasUi
@load KvDemoAreasUi
@load ZevaQuantitiesUi
@load KvDemoQuantitiesUi
@load KvDemoQuantities
@load ZevaGaebExportDb
@load ZevaGaebExportUi
@load KvDemoTenderUi
@open C:\road\d.dwg
ZEVA_AREA_ROOM
25,32

ROOMQNTWORKBOOK
ZEVA_ROOMQUANTITIES
@msgbox yes
@file C:\out\room-sheet\d_rmm.xml
@dialog ZevaQuantitiesUi:1017 { select 1079 "XML-Ausgabe"; time +300ms; click 1069; click 1071; ok }
ZEVA_ROOMQUANTITIES
@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }
ZEVA_AREA_EVAL
TENDERUISETTING
Area_Eval
GAEBPath
C:\out\Gaeb\
@dialog ZevaBaseUi:10005 { set 12109 "Raumflaechen"; ok }
@dialog ZevaBaseUi:10005 { set 12109 "EG"; ok }
@msgbox yes if "Jetzt speichern?"
@msgbox yes if "Jetzt speichern?"
@dialog ZevaQuantitiesUi:1017 { page 2; click 1022; check 1049; check 1051; check 1053; check 1055; uncheck 1057; uncheck 1056; page 0; select 1078 "Raumflaechen"; click 1082; page 1; check 1141; page 0; time +300ms; click 1069; ok }
ZEVA_ROOMQUANTITIES
AREASXMLFOLDER
C:\out\
ZEVA_XML_OUTPUT
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "D"; set 1040 "EUR Euro"; check 1072; click 1074; ok }
ZEVA_GAEB_OUTPUT
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "D"; set 1040 "EUR Euro"; check 1073; click 1074; ok }
ZEVA_GAEB_OUTPUT
@close
KVS
korvex --script "$WORK/d.kvs" --transcript "$WORK/d.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/d.err" \
  || fail "$row: the run failed: $(cat "$WORK/d.err")"
workbook=$(ls "$WORK"/xl/Trelvo_Massen_R*.xlsx 2> /dev/null | head -1)
form=$(ls "$WORK"/xl/DIN277_NGF*.xlsx 2> /dev/null | head -1)
files=("$workbook" "$form" "$WORK/c/out/d_fla.xml" "$WORK/c/out/Gaeb/d_rmm.x81" "$WORK/c/out/room-sheet/d_rmm.xml"
  "$WORK/c/out/Gaeb/d_rmm.p81")
for f in "${files[@]}"; do
  [ -s "$f" ] || fail "$row: a file was not written: ${f:-a workbook}"
done
python3 - "$(dirname "$0")" "${files[@]}" $figures <<'PY' \
  || fail "$row: the curved room's figures differ between its files"
import math
import re
import sys
from xml.etree import ElementTree as ET
sys.path.insert(0, sys.argv[1])
import xlsxcells
workbook, form, fla, bill, sheet_xml, bill2000 = sys.argv[2:8]
AREA, CURVED, STRAIGHT, CURVED_LENGTH, STRAIGHT_LENGTH = (float(v) for v in sys.argv[8:13])
PERIMETER = CURVED_LENGTH + STRAIGHT_LENGTH
bad = []
def same(what, got, figure, decimals=2):
    want = xlsxcells.shown(figure, decimals)
    if got is None or abs(float(got) - want) > 1e-9:
        bad.append("%s is %r, not %.*f" % (what, got, decimals, want))
walls = xlsxcells.sheet_cells(workbook, "Wandflächen")
# The faces are numbered round the room from its lowest corner (the leftmost of the lowest),
# anticlockwise: the straight face, from whose west end the walk starts, first.
for name, figure in (("Wand1_W", STRAIGHT), ("Wand2_W", CURVED)):
    row = next((r for (c, r) in walls if c == "C" and walls[(c, r)] == name), None)
    same("the workbook's %s" % name, walls.get(("M", row)), figure)
same("the workbook's room wall sum", next((walls.get(("M", r)) for (c, r) in walls
     if c == "C" and walls[(c, r)] == "Summe Raum Wände"), None), CURVED + STRAIGHT)
perimeter = xlsxcells.sheet_cells(workbook, "Raumumfang")
same("the workbook's perimeter", next((perimeter.get(("H", r)) for (c, r) in sorted(perimeter)
     if c == "H" and isinstance(perimeter[(c, r)], float)), None), PERIMETER)
summary = xlsxcells.sheet_cells(workbook, "Zusammenfassung")
row = next((r for (c, r) in sorted(summary, key=lambda k: k[1]) if c == "A" and summary[(c, r)] == "01"), None)
same("the workbook summary's walls", summary.get(("D", row)), CURVED + STRAIGHT)
same("the workbook summary's perimeter", summary.get(("L", row)), PERIMETER)
rooms = [r for r in ET.parse(sheet_xml).getroot().iter("Room") if r.get("RoomNumber") == "01"]
if len(rooms) != 1:
    bad.append("the room sheet's XML holds %d rooms 01, not 1" % len(rooms))
else:
    walls_xml = {w.get("Description"): w for w in rooms[0].iter("Wall")}
    for name, length, figure in (("Wand1_W", STRAIGHT_LENGTH, STRAIGHT), ("Wand2_W", CURVED_LENGTH, CURVED)):
        wall = walls_xml.get(name)
        same("the room sheet XML's %s length" % name, None if wall is None else wall.get("Length"), length)
        same("the room sheet XML's %s area" % name, None if wall is None else wall.get("Area"), figure)
    around = rooms[0].find("Circumference")
    same("the room sheet XML's perimeter", None if around is None else around.get("Length"), PERIMETER)
    floor = None if around is None else around.find("SubArea")
    same("the room sheet XML's floor", None if floor is None else floor.get("Area"), AREA)
ngf = xlsxcells.sheet_cells(form, "Netto-Raumfläche 2016")
row = next((r for (c, r) in ngf if c == "B" and ngf[(c, r)] == "01"), None)
same("the form's room row", ngf.get(("I", row)), AREA)
same("the form's room total", ngf.get(("K", row)), AREA)
# The printed formula, worked out with the decimal comma, gives the row's figure.
formula = ngf.get(("H", row))
if not isinstance(formula, str) or not re.fullmatch(r"\+ [0-9,]+ \* [0-9,]+ \* \([0-9,]+/[0-9,]+ - sin\([0-9,/]+\)\) / 2", formula):
    bad.append("the form's formula is %r, not a circle segment's" % formula)
else:
    value = eval(formula.replace(",", "."), {"__builtins__": {}}, {"sin": math.sin})
    same("the form's formula worked out (%.6f)" % value, math.floor(value * 100 + 0.5) / 100, AREA)
nrf_summary = xlsxcells.sheet_cells(form, "NRF 2016 Zusammenfassung")
row = next((r for (c, r) in nrf_summary if c == "B" and nrf_summary[(c, r)] == "01"), None)
same("the form summary's room", nrf_summary.get(("I", row)), AREA)
room = next((r for r in ET.parse(fla).getroot().iter("Room") if r.get("Number") == "01"), None)
if room is None:
    bad.append("no room 01 in the area XML")
else:
    same("the area XML's perimeter", room.get("Circumference"), PERIMETER)
    for total in room.iter("TotalArea"):
        same("the area XML's %s" % total.get("Type"), total.get("Total"), AREA)
ns = "{http://www.gaeb.de/GAEB_DA_XML/DA81/3.3}"
quantities = {}
summed = False
for ctgy in ET.parse(bill).getroot().iter(ns + "BoQCtgy"):
    label = " ".join(s.text or "" for s in ctgy.find(ns + "LblTx").iter(ns + "span"))
    items = ctgy.find(ns + "BoQBody").find(ns + "Itemlist")
    if items is not None:
        quantities.setdefault(label.split()[0], []).append(float(items.find(ns + "Item").find(ns + "Qty").text))
    m = re.search(r"Summe: 01 .*Wandfläche: ([0-9.]+) m2 .*Umfangslänge: ([0-9.]+) m", label)
    if m:
        summed = True
        same("the bill's room wall sum", m.group(1), CURVED + STRAIGHT, 3)
        same("the bill's room perimeter", m.group(2), PERIMETER, 3)
if not summed:
    bad.append("the bill states no sum of room 01")
walls_in_bill = quantities.get("Gesamtfläche", [])
if len(walls_in_bill) != 2:
    bad.append("the bill lists %d wall faces, not 2" % len(walls_in_bill))
else:
    same("the bill's straight wall", walls_in_bill[0], STRAIGHT, 3)
    same("the bill's curved wall", walls_in_bill[1], CURVED, 3)
same("the bill's perimeter", (quantities.get("Raumboden") or [None])[0], PERIMETER, 3)
# GAEB 2000: each position's quantity after its heading, the room's sum in its heading.
text = open(bill2000, encoding="latin-1").read()
positions = re.findall(r"\[Bez\](Gesamtfläche|Raumboden)\b.*?\[Menge\]([0-9.]+)\[end\]", text, re.S)
if [p[0] for p in positions] != ["Gesamtfläche", "Gesamtfläche", "Raumboden"]:
    bad.append("the GAEB 2000 bill's positions are %r" % positions)
else:
    for (what, qty), figure in zip(positions, (STRAIGHT, CURVED, PERIMETER)):
        same("the GAEB 2000 bill's %s" % what, qty, figure, 3)
m = re.search(r"\[Bez\]Summe: 01\s+Wandfläche: ([0-9.]+) m2.*?Umfangslänge: ([0-9.]+) m", text, re.S)
if m is None:
    bad.append("the GAEB 2000 bill states no sum of room 01")
else:
    same("the GAEB 2000 bill's room wall sum", m.group(1), CURVED + STRAIGHT, 3)
    same("the GAEB 2000 bill's room perimeter", m.group(2), PERIMETER, 3)
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
# Every file the runs wrote checks (runcheck.py).
check_run "$WORK"
done <<'ROWS'
0 180 5 25 30 0 35.494289 37.341691 24.238399 14.936677 9.695360
0 120 3.3 12 7 0 4.897814 15.160174 12.925266 6.064070 5.170106
0 120 3.3 -2500 1800 47 4.897814 15.160174 12.925266 6.064070 5.170106
3 120 3.3 40 -20 160 4.897814 15.160174 12.925266 6.064070 5.170106
0 300 2.4 60 -10 0 15.399814 29.254476 5.795555 11.701790 2.318222
0 300 2.4 3500 -1200 128 15.399814 29.254476 5.795555 11.701790 2.318222
ROWS
echo "a curved room: its figures the same in the room workbook, the room sheet's XML, the net floor area form, the area XML and both room bills"
