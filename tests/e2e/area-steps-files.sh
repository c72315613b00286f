#!/usr/bin/env bash
# End to end: with the areas rounded in steps of 0.25 (halves up, set in the options dialog), each
# room has one figure in every file that states its area, the stamp's: the area XML (_fla.xml), the
# DIN 277 net floor area form (the room's block, the storey's and the building's sums) and the
# living-area form; two storeys at (3,500,000, 5,800,000), walls 0.30 thick on centre lines.
#   R0.01 (Erdgeschoss) 4.00 x 5.10 = 20.40 (81.6 steps: 20.50) less 3 % set in its dialog:
#         20.40 x 0.97 = 19.788 (79.152 steps: 19.75), so its reduction is 20.50 - 19.75 = 0.75.
#         3 % of the step figure, 0.615 (0.50), would give 20.00.
#   R0.02 (1. Obergeschoss, at 3.00) 2.60 x 1.70 = 4.42 (17.68 steps: 4.50).
#   The building 19.75 + 4.50 = 24.25.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$WORK/c/out"
cat > "$WORK/s.scene" <<'SCENE'
units metres
storey 0
wall 3500000 5800000 3500004.3 5800000 0.3 2.8
wall 3500004.3 5800000 3500004.3 5800005.4 0.3 2.8
wall 3500004.3 5800005.4 3500000 5800005.4 0.3 2.8
wall 3500000 5800005.4 3500000 5800000 0.3 2.8
storey 3
wall 3500000 5800000 3500002.9 5800000 0.3 2.8
wall 3500002.9 5800000 3500002.9 5800002 0.3 2.8
wall 3500002.9 5800002 3500000 5800002 0.3 2.8
wall 3500000 5800002 3500000 5800000 0.3 2.8
SCENE
areas_in_steps 0.25 <<'KVS'
ELEVATION
0
AREASSTART
R0.01
ZEVA_AREA_ROOM
3500002,5800002

ZEVA_AREA_GROUP
Auswahl
@select class:ZevaDbAreaRoom#1
3500002,5800004
ELEVATION
3
ZEVA_AREA_ROOM
3500001,5800001

ZEVA_AREA_GROUP
Auswahl
@select class:ZevaDbAreaRoom#2
3500001,5800001.5
@dialog ZevaAreasUi:1510 { select 1354 "1. Obergeschoss"; ok }
ZEVA_AREA_STORY_ROOM
@select class:ZevaDbAreaRoom#2,class:ZevaDbRoomGroup#2

@pickfirst class:ZevaDbAreaRoom#1
@dialog ZevaAreasUi:11070 { page 1; click 1043; set 1097 "3"; ok }
ZEVA_MODIFY
@dialog ZevaAreasUi:1011 { select 1344 0; check 1158; check 1162; page 1; select 1168 "Wohnflaeche_WoFlV.xlt"; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }
ZEVA_AREA_EVAL
AREASXMLFOLDER
C:\out\
ZEVA_XML_OUTPUT
KVS
for f in "$WORK/c/out/s_fla.xml" "$WORK/xl/DIN277_NGF1.xlsx" "$WORK/xl/Wohnflaeche_WoFlV1.xlsx"; do
  [ -s "$f" ] || fail "$f was not written"
done
PYTHONPATH="$HERE" python3 - "$WORK/c/out/s_fla.xml" "$WORK/xl/DIN277_NGF1.xlsx" "$WORK/xl/Wohnflaeche_WoFlV1.xlsx" <<'PY' \
  || fail "a room's figure differs from its stamp's"
import sys
from xml.etree import ElementTree as ET
from xlsxcells import sheet_cells
fla, nrf, living = sys.argv[1:4]
bad = []
def same(what, got, want):
    if got is None or abs(float(got) - want) > 1e-9:
        bad.append("%s is %r, not %.2f" % (what, got, want))
ROOMS = {"R0.01": ("Erdgeschoss", 20.50, -0.75, 19.75), "R0.02": ("1. Obergeschoss", 4.50, 0.0, 4.50)}
d = ET.parse(fla).getroot()
seen = set()
for s in d.findall("Story"):
    for r in s.iter("Room"):
        number = r.get("Number")
        story, whole, less, total = ROOMS.get(number, (None, 0, 0, 0))
        if story != s.get("Name"):
            bad.append("the area XML holds %s on %r" % (number, s.get("Name")))
            continue
        seen.add(number)
        for kind in ("Real Area", "Living Area"):
            t = r.find("TotalRoom/TotalArea[@Type='%s']" % kind)
            same("the area XML's %s of %s" % (kind, number), None if t is None else t.get("SubTotal"), whole)
            same("the area XML's %s reduction of %s" % (kind, number), None if t is None else t.get("LessArea"), less)
            same("the area XML's %s of %s" % (kind, number), None if t is None else t.get("Total"), total)
if seen != set(ROOMS):
    bad.append("the area XML holds the rooms %s" % sorted(seen))
# The net floor area form: per room its block (rows, subtotal, reduction, total), per storey and
# for the building the sum of the usages.
cells = sheet_cells(nrf, "Netto-Raumfläche 2016")
rows = sorted({r for (c, r) in cells})
at = {}
for r in rows:
    if isinstance(cells.get(("B", r)), str) and cells[("B", r)] in ROOMS:
        at[cells[("B", r)]] = r
for number, (story, whole, less, total) in ROOMS.items():
    r = at.get(number)
    if r is None:
        bad.append("the form has no block of %s" % number)
        continue
    same("the form's row of %s" % number, cells.get(("K", r)), whole)
    block = {}
    for k in range(r + 1, r + 6):
        if isinstance(cells.get(("F", k)), str):
            block.setdefault(cells[("F", k)].split(" ")[0], cells.get(("K", k)))
    if less:
        same("the form's subtotal of %s" % number, block.get("Zwischensumme"), whole)
        same("the form's reduction of %s" % number, block.get("Abzug"), less)
    same("the form's total of %s" % number, block.get("Summe"), total)
sums = [cells.get(("K", r)) for r in rows if cells.get(("D", r)) == "Summe der Nutzungsarten"]
by_story = {cells[("A", r)]: r for r in rows if isinstance(cells.get(("A", r)), str)}
for story, want in (("Erdgeschoss Summe", 19.75), ("1. Obergeschoss Summe", 4.50)):
    r = by_story.get(story)
    got = next((cells.get(("K", k)) for k in rows if r is not None and k > r
                and cells.get(("D", k)) == "Summe der Nutzungsarten"), None)
    same("the form's sum of %s" % story, got, want)
same("the form's building sum", sums[-1] if sums else None, 24.25)
# The living-area form: one sheet per room group, the room's row and the sheet's living area.
for sheet, (area, cut, result) in (("STANDARD", (20.50, 0.75, 19.75)), ("STANDARD (2)", (4.50, None, 4.50))):
    c = sheet_cells(living, sheet)
    same("the living-area form's area (%s)" % sheet, c.get(("E", 6)), area)
    if cut is not None:
        same("the living-area form's deduction (%s)" % sheet, c.get(("H", 6)), cut)
    same("the living-area form's result (%s)" % sheet, c.get(("I", 6)), result)
    same("the living-area form's living area (%s)" % sheet, c.get(("I", 24)), result)
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
check_run "$WORK"
echo "area steps: a reduced room and a plain one on two storeys far out give the stamp's figure in the area XML, the net floor area form and the living-area form"
