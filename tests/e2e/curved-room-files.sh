#!/usr/bin/env bash
# End to end: one room behind a curved wall gives the same figures in every file written of it,
# read back from each: the room workbook (sheets "Wandflächen" and "Raumumfang"), the DIN 277 net
# floor area form, the area evaluation XML (_fla.xml) and the room bill in GAEB DA XML (.x81).
# The room: a straight wall (20, 30)-(30, 30) and a half-round wall on its ends (centre (25, 30),
# r 5), both 0.30 thick and 2.50 high; it lies inside the face r 4.85 above the straight wall's
# face y = 30.15 (t = 0.15):
#   area      4.85^2 acos(t / 4.85) - t sqrt(4.85^2 - t^2) = 35.494289 -> 35.49
#   curved    4.85 (pi - 2 asin(t / 4.85)) = 14.936677 long, x 2.50 = 37.341691 -> 37.34
#   straight  2 sqrt(4.85^2 - t^2) = 9.695360 long, x 2.50 = 24.238399 -> 24.24
#   perimeter 14.936677 + 9.695360 = 24.632037 -> 24.63; walls together 61.580090 -> 61.58
# The bill states three decimals (37.342, 24.238, 24.632, 61.580), the others two; each is the
# figure above rounded to its decimals.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road" "$WORK/c/out/Gaeb"
cat > "$WORK/d.scene" <<'SCENE'
units metres
material M
wallstyle W M=M
wall 20 30 30 30 0.3 2.5
wall 30 30 20 30 0.3 2.5 1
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
@load KvDemoRoomTakeOff
@load ZevaGaebExportDb
@load ZevaGaebExportUi
@load KvDemoTenderUi
@open C:\road\d.dwg
ZEVA_AREA_ROOM
25,32

ROOMQNTWORKBOOK
ZEVA_ROOMQUANTITIES
@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }
ZEVA_AREA_EVAL
TENDERUISETTING
Area_Eval
GAEBPath
C:\out\Gaeb\
TENDERUISETTING
QUANTITIES
Room_Calculation
EG
ROOMCALCSTORE

AREASXMLFOLDER
C:\out\
ZEVA_XML_OUTPUT
@msgbox ok
@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 "D"; set 1040 "EUR Euro"; check 1072; click 1074; ok }
ZEVA_GAEB_OUTPUT
@close
KVS
korvex --script "$WORK/d.kvs" --transcript "$WORK/d.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/d.err" \
  || fail "the run failed: $(cat "$WORK/d.err")"
workbook=$(ls "$WORK"/xl/Trelvo_Massen_R*.xlsx 2> /dev/null | head -1)
form=$(ls "$WORK"/xl/DIN277_NGF*.xlsx 2> /dev/null | head -1)
for f in "$workbook" "$form" "$WORK/c/out/d_fla.xml" "$WORK/c/out/Gaeb/d_rmm.x81"; do
  [ -s "$f" ] || fail "a file was not written: ${f:-a workbook}"
done
python3 - "$(dirname "$0")" "$workbook" "$form" "$WORK/c/out/d_fla.xml" "$WORK/c/out/Gaeb/d_rmm.x81" <<'PY' \
  || fail "the curved room's figures differ between its files"
import re
import sys
from xml.etree import ElementTree as ET
sys.path.insert(0, sys.argv[1])
import xlsxcells
workbook, form, fla, bill = sys.argv[2:6]
AREA, CURVED, STRAIGHT, PERIMETER = 35.494289, 37.341691, 24.238399, 24.632037
bad = []
def same(what, got, figure, decimals=2):
    want = xlsxcells.shown(figure, decimals)
    if got is None or abs(float(got) - want) > 1e-9:
        bad.append("%s is %r, not %.*f" % (what, got, decimals, want))
walls = xlsxcells.sheet_cells(workbook, "Wandflächen")
# The faces are numbered round the room from where its outline starts: the curved face first.
for name, figure in (("Wand1_W", CURVED), ("Wand2_W", STRAIGHT)):
    row = next((r for (c, r) in walls if c == "C" and walls[(c, r)] == name), None)
    same("the workbook's %s" % name, walls.get(("M", row)), figure)
same("the workbook's room wall sum", next((walls.get(("M", r)) for (c, r) in walls
     if c == "C" and walls[(c, r)] == "Summe Raum Wände"), None), CURVED + STRAIGHT)
perimeter = xlsxcells.sheet_cells(workbook, "Raumumfang")
same("the workbook's perimeter", next((perimeter.get(("H", r)) for (c, r) in sorted(perimeter)
     if c == "H" and isinstance(perimeter[(c, r)], float)), None), PERIMETER)
ngf = xlsxcells.sheet_cells(form, "Netto-Raumfläche 2016")
row = next((r for (c, r) in ngf if c == "B" and ngf[(c, r)] == "01"), None)
same("the form's room row", ngf.get(("I", row)), AREA)
same("the form's room total", ngf.get(("K", row)), AREA)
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
    same("the bill's curved wall", walls_in_bill[0], CURVED, 3)
    same("the bill's straight wall", walls_in_bill[1], STRAIGHT, 3)
same("the bill's perimeter", (quantities.get("Raumboden") or [None])[0], PERIMETER, 3)
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "a curved room: its figures the same in the room workbook, the net floor area form, the area XML and the room bill"
