#!/usr/bin/env bash
# End to end: a splayed half-round door on a sill and a splayed oval door on the floor in the
# straight walls of one room, two plies each, lined along their true curves as they widen: the
# reveals the room reads, back from the room workbook ("Wandflächen", column "Innenlaibung", two
# decimals) and from the room bills in GAEB 2000 (.p81) and GAEB DA XML (.x81) (three decimals),
# each door's position and the room's sum.
# The room: 8 x 6 from (20, 30), its walls counter-clockwise, 0.42 thick, 2.75 high, Mauer 0.30 on
# the left (the room's side: y 0.21 .. -0.09 across the wall from its middle), Daemm 0.12 (-0.09
# .. -0.21); the styles' frames 0.05 wide and 0.10 deep about the middle. The room stands at each
# wall's left, whose half is the outer reveal: its reveal is the Mauer's half less the frame's
# band, y 0.05 .. 0.21, 0.16 deep. Both doors splay 0.10 on the left through the wall (k = 0.10 /
# 0.42, the outline at the depth u from the right face moved out by k u at each side, heights
# kept; the room's half u 0.26 .. 0.42, where each level strip 2 k u wide gives k (0.42^2 -
# 0.26^2) = 0.025905). By hand (chord sums of 200000 chords on the true curves, each chord (dx,
# dz) a strip sqrt(dx^2 + dz^2 (1 + k^2)) wide per unit of depth):
#   South wall, a half-round door 1.00 x 2.00 (radius 0.50 on jambs 1.50) on a sill of 0.30: the
#     jambs and the arch 4.676689 per unit of depth, the sill 1.00, times 0.16, plus the sill's
#     and the arch top's level strips: 0.960080; the room's half of the frame's band (y 0 ..
#     0.05, u 0.21 .. 0.26) is no reveal but where the frame, which has no bar at its foot, leaves
#     the sill bare: 1.00 x 0.05 + k (0.26^2 - 0.21^2) less the jambs' feet 2 x 0.05 x 0.05 =
#     0.050595; together 1.010675 -> 1.011.
#   West wall, an oval door 1.00 x 2.20 on the floor: the oval 5.316622 per unit of depth, times
#     0.16, plus its top's level strip (its foot lies on the floor, no wall under it): 0.876564;
#     in the band's half its lowest stretch where the frame has no bar (z <= 0.05, x 0.05 ..
#     0.95, |s| <= 0.302665 about the foot), splayed 0.320418 per unit of depth, x 0.05 =
#     0.016021; together 0.892585 -> 0.893.
#   Before, both doors gave the room no reveals at all (0.00 in the workbook, no position in the
#     bills): the faceted path the doors fell to lined nothing of them.
#   The room's sum 1.903260 -> 1.90 in the workbook; the bills sum their positions as they state
#     them, 1.011 + 0.893 = 1.904.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road" "$WORK/c/out/Gaeb" "$WORK/c/out/room-sheet"
cat > "$WORK/d.scene" <<'SCENE'
units metres
material A
material B
wallstyle W2 Mauer=A:0.30 Daemm=B:0.12
revealstyle L
wall 20 30 28 30 0.42 2.75
wall 28 30 28 36 0.42 2.75
wall 28 36 20 36 0.42 2.75
wall 20 36 20 30 0.42 2.75
openingsplay 0.1 left
doorstyle T arched 0.5
door 1 2 0.3 1 2
doorstyle U oval
door 4 3 0 1 2.2
openingsplay none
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
24,33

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
python3 - "$(dirname "$0")" "${files[@]}" <<'PY' || fail "the room's reveals are not lined along the splayed doors' curves"
import re
import sys
from xml.etree import ElementTree as ET
sys.path.insert(0, sys.argv[1])
import xlsxcells
workbook, bill2000, bill = sys.argv[2:5]
FIGURES = [1.010675, 0.892585]
SUM = sum(FIGURES)
# A bill sums its positions as it states them (three decimals each).
BILL_SUM = sum(xlsxcells.shown(f, 3) for f in FIGURES)
bad = []
def same(what, got, figure, decimals):
    want = xlsxcells.shown(figure, decimals)
    if got is None or abs(float(got) - want) > 1e-9:
        bad.append("%s is %r, not %.*f" % (what, got, decimals, want))
def same_list(what, got, decimals):
    want = sorted(xlsxcells.shown(f, decimals) for f in FIGURES)
    if sorted(round(float(g), decimals) for g in got) != want:
        bad.append("%s are %r, not %r" % (what, got, want))
walls = xlsxcells.sheet_cells(workbook, "Wandflächen")
head = next((r for (c, r) in walls if c == "O" and walls[(c, r)] == "Innenlaibung"), None)
if head is None:
    bad.append("the wall sheet has no column Innenlaibung in O")
rows = [r for (c, r) in walls if c == "G" and walls.get(("A", r)) == "01" and
        (str(walls[(c, r)]).startswith("Fenster") or str(walls[(c, r)]).startswith("Tür"))]
same_list("the workbook's opening reveals", [walls.get(("O", r), 0) for r in rows], 2)
row = next((r for (c, r) in walls if c == "C" and walls[(c, r)] == "Summe Raum Wände" and walls.get(("A", r)) == "01"),
           None)
same("the workbook's reveal sum", walls.get(("O", row)), SUM, 2)
# GAEB 2000: the reveal positions after their openings' headings, the room's sum.
text = open(bill2000, encoding="latin-1").read()
positions = re.findall(r"\[Menge\]([0-9.]+)\[end\]\s*\[ME\]m2\[end\]\s*#begin\[Beschreibung\]\s*"
                       r"\[Kurztext\]Leibungsfläche innen\[end\]", text)
same_list("the GAEB 2000 bill's reveals", [p for p in positions if float(p) != 0.0], 3)
m = re.search(r"\[Bez\]Summe: 01\s+Wandfläche: [0-9.]+ m2\s+Leibungsfläche innen: ([0-9.]+) m2", text)
same("the GAEB 2000 bill's reveal sum", m.group(1) if m else None, BILL_SUM, 3)
# GAEB DA XML: the same positions and sum.
ns = "{http://www.gaeb.de/GAEB_DA_XML/DA81/3.3}"
reveals, total = [], None
root = ET.parse(bill).getroot()
for item in root.iter(ns + "Item"):
    short = " ".join(t.strip() for t in item.itertext() if t.strip())
    if "Leibungsfläche innen" in short and float(item.find(ns + "Qty").text) != 0.0:
        reveals.append(item.find(ns + "Qty").text)
for ctgy in root.iter(ns + "BoQCtgy"):
    label = " ".join(s.text or "" for s in ctgy.find(ns + "LblTx").iter(ns + "span"))
    m = re.search(r"Summe: 01 .*Leibungsfläche innen: ([0-9.]+) m2", label)
    if m:
        total = m.group(1)
same_list("the GAEB DA XML bill's reveals", reveals, 3)
same("the GAEB DA XML bill's reveal sum", total, BILL_SUM, 3)
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
# Every file the run wrote checks (runcheck.py).
check_run "$WORK"
echo "a splayed half-round door on a sill and a splayed oval door: the room's reveals along their curves in the room workbook and both room bills"
