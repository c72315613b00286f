#!/usr/bin/env bash
# End to end: an arched window and an arched door in curved walls of two plies, their styles of
# the half round given in the scene, lined along their arches: the reveals the rooms behind the
# walls read, back from the room workbook ("Wandflächen", column "Innenlaibung", two decimals)
# and from the room bills in GAEB 2000 (.p81) and GAEB DA XML (.x81) (three decimals), each
# opening's position and the room's sum.
# The rooms: a straight wall and a half round on its ends, 0.36 thick, 2.75 high, Mauer 0.24 on
# the left (the centre's side of the counter-clockwise arc: r - 0.18 .. r + 0.06), Daemm 0.12
# (.. r + 0.18); the styles' frames 0.05 wide and 0.10 deep about the middle circle r. Each
# opening is 1.00 wide at 1.00 along its arc; its hole runs square to its chord (x from its left
# jamb, the centre at x = f = r sin(1 / 2r) from it). Each ply is lined between its circles,
# halved at r, less the frame's band r -/+ 0.05: the jambs' lines across the ring, sqrt(q^2 -
# u^2) - sqrt(p^2 - u^2) at u = -f and 1 - f, times their straight height; the arch of the rise
# 0.5 (radius 0.5) along its true curve, at each point x = 0.5 + 0.5 sin phi the line across the
# ring times 0.5 dphi (Simpson); a window's sill by the ring's plan between the jambs. The room
# inside the arc stands at the wall's left, whose half is the outer reveal, as in a straight
# wall: its reveal is the Mauer's half r - 0.18 .. r - 0.05 (the Daemm lies beyond r).
#   Room 01, centre (22, 30), r 2: a window 1.00 x 1.50 on a sill of 0.90: the arch 0.207951
#     (about pi x 0.5 x 0.13), the jambs 1.00 x (0.134731 + 0.134943) (sqrt(1.95^2 - u^2) -
#     sqrt(1.82^2 - u^2), u = 0.494808 and 0.505192) = 0.269674, the sill 0.131577 (about 0.13 x
#     1.00): 0.609202 -> 0.61 / 0.609.
#   Room 02, centre (45.7, 30), r 5.7: a door 1.00 x 2.20 on the floor (no sill): the arch
#     0.204615, the jambs 2 x 1.70 x 0.13 x 1.00403 = 0.443782: 0.648397 -> 0.65 / 0.648.
#   The bills' sum of both rooms 1.257 (0.609 + 0.648).
# The reveal service's table (the arched windows and doors in curved walls) gives the same
# figures. Before, the scene could give a style no shape, and the rooms read the reveals of
# the wall's other side (0.605992 and 0.648226: the bill stated 0.606).
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road" "$WORK/c/out/Gaeb" "$WORK/c/out/room-sheet"
cat > "$WORK/d.scene" <<'SCENE'
units metres
material A
material B
wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
revealstyle L
windowstyle F arched 0.5
doorstyle T arched 0.5
wall 20 30 24 30 0.36 2.75
wall 24 30 20 30 0.36 2.75 1
wall 40 30 51.4 30 0.36 2.75
wall 51.4 30 40 30 0.36 2.75 1
window 2 1 0.9 1 1.5
door 4 1 0 1 2.2
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/d.scene" "$WORK/c/road/d.dwg" > /dev/null || fail "the drawing was not built"
cat > "$WORK/d.kvs" <<'KVS'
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
22,31
45.7,33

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
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "D"; set 1040 "EUR Euro"; check 1072; click 1074; ok }
ZEVA_GAEB_OUTPUT
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "D"; set 1040 "EUR Euro"; check 1073; click 1074; ok }
ZEVA_GAEB_OUTPUT
@close
KVS
korvex --script "$WORK/d.kvs" --transcript "$WORK/d.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/d.err" \
  || fail "the run failed: $(cat "$WORK/d.err")"
workbook=$(ls "$WORK"/xl/Trelvo_Massen_R*.xlsx 2> /dev/null | head -1)
files=("$workbook" "$WORK/c/out/Gaeb/d_rmm.p81" "$WORK/c/out/Gaeb/d_rmm.x81")
for f in "${files[@]}"; do
  [ -s "$f" ] || fail "a file was not written: ${f:-the room workbook}"
done
python3 - "$(dirname "$0")" "${files[@]}" <<'PY' || fail "the arched openings' reveals are not the rooms' side along their arches"
import re
import sys
from xml.etree import ElementTree as ET
sys.path.insert(0, sys.argv[1])
import xlsxcells
workbook, bill2000, bill = sys.argv[2:5]
WINDOW, DOOR = 0.609202, 0.648397
bad = []
def same(what, got, figure, decimals):
    want = xlsxcells.shown(figure, decimals)
    if got is None or abs(float(got) - want) > 1e-9:
        bad.append("%s is %r, not %.*f" % (what, got, decimals, want))
walls = xlsxcells.sheet_cells(workbook, "Wandflächen")
head = next((r for (c, r) in walls if c == "O" and walls[(c, r)] == "Innenlaibung"), None)
if head is None:
    bad.append("the wall sheet has no column Innenlaibung in O")
for room, name, figure in (("01", "Fenster1_F", WINDOW), ("02", "Tür1_T", DOOR)):
    row = next((r for (c, r) in walls if c == "G" and walls[(c, r)] == name and walls.get(("A", r)) == room), None)
    same("the workbook's %s of room %s" % (name, room), walls.get(("O", row)), figure, 2)
    row = next((r for (c, r) in walls if c == "C" and walls[(c, r)] == "Summe Raum Wände" and walls.get(("A", r)) == room),
               None)
    same("the workbook's reveal sum of room %s" % room, walls.get(("O", row)), figure, 2)
# GAEB 2000: the reveal positions after their openings' headings, each room's sum.
text = open(bill2000, encoding="latin-1").read()
positions = re.findall(r"\[Menge\]([0-9.]+)\[end\]\s*\[ME\]m2\[end\]\s*#begin\[Beschreibung\]\s*"
                       r"\[Kurztext\]Leibungsfläche innen\[end\]", text)
shown = [p for p in positions if float(p) != 0.0]
if len(shown) != 2:
    bad.append("the GAEB 2000 bill has the reveals %r, not two" % positions)
else:
    same("the GAEB 2000 bill's window reveal", shown[0], WINDOW, 3)
    same("the GAEB 2000 bill's door reveal", shown[1], DOOR, 3)
for room, figure in (("01", WINDOW), ("02", DOOR)):
    m = re.search(r"\[Bez\]Summe: %s\s+Wandfläche: [0-9.]+ m2\s+Leibungsfläche innen: ([0-9.]+) m2" % room, text)
    same("the GAEB 2000 bill's reveal sum of room %s" % room, m.group(1) if m else None, figure, 3)
# GAEB DA XML: the same positions and sums.
ns = "{http://www.gaeb.de/GAEB_DA_XML/DA81/3.3}"
reveals, sums = [], {}
root = ET.parse(bill).getroot()
for item in root.iter(ns + "Item"):
    short = " ".join(t.strip() for t in item.itertext() if t.strip())
    if "Leibungsfläche innen" in short and float(item.find(ns + "Qty").text) != 0.0:
        reveals.append(item.find(ns + "Qty").text)
for ctgy in root.iter(ns + "BoQCtgy"):
    label = " ".join(s.text or "" for s in ctgy.find(ns + "LblTx").iter(ns + "span"))
    m = re.search(r"Summe: (0[12]) .*Leibungsfläche innen: ([0-9.]+) m2", label)
    if m:
        sums[m.group(1)] = m.group(2)
if len(reveals) != 2:
    bad.append("the GAEB DA XML bill has the reveals %r, not two" % reveals)
else:
    same("the GAEB DA XML bill's window reveal", reveals[0], WINDOW, 3)
    same("the GAEB DA XML bill's door reveal", reveals[1], DOOR, 3)
for room, figure in (("01", WINDOW), ("02", DOOR)):
    same("the GAEB DA XML bill's reveal sum of room %s" % room, sums.get(room), figure, 3)
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
# Every file the run wrote checks (runcheck.py).
check_run "$WORK"
echo "an arched window and an arched door in curved walls: the rooms' reveals along their arches in the room workbook and both room bills"
