#!/usr/bin/env bash
# End to end: a room of many sub-areas, made with the user's own commands (the room's sub-area
# page, its outlines drawn, their sign and share typed into the grid), has one figure in every
# file that states it: the area XML (_fla.xml), the DIN 277 net floor area form, the living-area
# form and the room table form (its rows per room group, one group per storey, and their sums).
# The areas are rounded in steps of 0.25 (halves up, set in the options dialog); two storeys at
# (3,500,000, 5,800,000), walls 0.30 thick on centre lines.
#   R0.01 (Erdgeschoss) 4.00 x 5.00 = 20.00 between the walls' faces, and drawn:
#     1 and 2: two bays 1.00 x 1.10 = 1.10 outside the wall, added (+, 100 %);
#     3: a balcony 2.00 x 1.40 = 2.80 outside, added (+) and counted half (50 %);
#     4: a shaft 0.50 x 0.50 = 0.25 inside, taken off (-, 100 %).
#   Its floor area 20 + 1.10 + 1.10 + 2.80 - 0.25 = 24.75 (99 steps). Each part rounded on its own
#   gives 20 / 1.00 / 1.00 / 2.75 / -0.25 = 24.50, a step short; the step goes to the part rounding
#   moved furthest down (the bays 0.10, the balcony 0.05), the first of the bays on the tie:
#   20 / 1.25 / 1 / 2.75 / -0.25.
#   Its living area 20 + 1.10 + 1.10 + 2.80 / 2 - 0.25 = 23.35 (93.4 steps: 23.25); the living-area
#   form's area cell 23.60 (94.4 steps: 23.50) less 0.25; the table form's weighted rows
#   20 / 1 / 1 / 1.50 (1.40: 5.6 steps) / -0.25 add up to 23.25 as they stand.
#   Its perimeter 2 x (4.00 + 5.00) = 18.00, stored as printed (far out the outline carries noise).
#   R0.02 (1. Obergeschoss, at 3.00) 2.60 x 1.70 = 4.42 (17.68 steps: 4.50), both figures; its
#   perimeter 8.60.
#   The building: floor area 24.75 + 4.50 = 29.25, living area 23.25 + 4.50 = 27.75.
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
wall 3500004.3 5800000 3500004.3 5800005.3 0.3 2.8
wall 3500004.3 5800005.3 3500000 5800005.3 0.3 2.8
wall 3500000 5800005.3 3500000 5800000 0.3 2.8
storey 3
wall 3500000 5800000 3500002.9 5800000 0.3 2.8
wall 3500002.9 5800000 3500002.9 5800002 0.3 2.8
wall 3500002.9 5800002 3500000 5800002 0.3 2.8
wall 3500000 5800002 3500000 5800000 0.3 2.8
SCENE
# The sub-area grid (1114) has rows of 29 pixels, the room's main area in the first (y 42), the
# drawn outlines below it in the order drawn; the sign column at x 205, the share at x 270. The
# room table form is the evaluation's fourth kind with its template.
areas_in_steps 0.25 <<'KVS'
ELEVATION
0
AREASSTART
R0.01
ZEVA_AREA_ROOM
3500002,5800002

@pickfirst class:ZevaDbAreaRoom#1
@dialog ZevaAreasUi:11070 { page 2; click 1301; cell 1114 205,71 "+"; cell 1114 205,100 "+"; cell 1114 205,129 "+"; cell 1114 270,129 "50"; ok }
ZEVA_MODIFY
Zeichnen
3500004.45,5800001
3500005.45,5800001
3500005.45,5800002.1
3500004.45,5800002.1

Zeichnen
3500004.45,5800003
3500005.45,5800003
3500005.45,5800004.1
3500004.45,5800004.1

Zeichnen
3500001,5800005.45
3500003,5800005.45
3500003,5800006.85
3500001,5800006.85

Zeichnen
3500000.5,5800000.5
3500001,5800000.5
3500001,5800001
3500000.5,5800001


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

@dialog ZevaAreasUi:1011 { select 1344 0; check 1158; check 1162; page 1; select 1168 "Wohnflaeche_WoFlV.xlt"; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }
ZEVA_AREA_EVAL
@dialog ZevaAreasUi:1011 { select 1344 3; check 1079; check 1163; check 1158; check 1162; page 1; select 1168 "Tabellenspalten_2016.xlt"; click 1167; ok }
ZEVA_AREA_EVAL
AREASXMLFOLDER
C:\out\
ZEVA_XML_OUTPUT
KVS
files=("$WORK/c/out/s_fla.xml" "$WORK/xl/DIN277_NGF1.xlsx" "$WORK/xl/Wohnflaeche_WoFlV1.xlsx"
  "$WORK/xl/Tabellenspalten_20161.xlsx")
for f in "${files[@]}"; do
  [ -s "$f" ] || fail "$f was not written"
done
PYTHONPATH="$HERE" python3 - "${files[@]}" <<'PY' || fail "a room's figure differs between the files"
import sys
from xml.etree import ElementTree as ET
from xlsxcells import sheet_cells
fla, nrf, living, table = sys.argv[1:5]
bad = []
def same(what, got, want):
    if isinstance(want, list):
        if got is None or len(got) != len(want) or any(g is None or abs(float(g) - w) > 1e-9 for g, w in zip(got, want)):
            bad.append("%s are %r, not %r" % (what, got, want))
    elif got is None or abs(float(got) - want) > 1e-9:
        bad.append("%s is %r, not %.2f" % (what, got, want))
# number: storey, floor-area parts, floor area, living area, the parts weighed by their shares
ROOMS = {"R0.01": ("Erdgeschoss", [20, 1.25, 1, 2.75, -0.25], 24.75, 23.25, [20, 1, 1, 1.50, -0.25], 18.00),
         "R0.02": ("1. Obergeschoss", [4.50], 4.50, 4.50, [4.50], 8.60)}
TOTAL = (29.25, 27.75, 26.60)
def storey_sum(story):
    return sum(v[2] for v in ROOMS.values() if v[0] == story)
# The area XML: the room's sub-area lines, its totals, each storey's sum and the building's.
d = ET.parse(fla).getroot()
seen = set()
for s in d.findall("Story"):
    for r in s.iter("Room"):
        number = r.get("Number")
        story, parts, area, live, _, perimeter = ROOMS.get(number, (None, [], 0, 0, [], 0))
        if story != s.get("Name"):
            bad.append("the area XML holds %s on %r" % (number, s.get("Name")))
            continue
        seen.add(number)
        same("the area XML's perimeter of %s" % number, r.get("Circumference"), perimeter)
        same("the area XML's sub-area lines of %s" % number, [a.get("Area") for a in r.findall("SubArea")], parts)
        for kind, want in (("Real Area", area), ("Living Area", live)):
            t = r.find("TotalRoom/TotalArea[@Type='%s']" % kind)
            same("the area XML's %s of %s" % (kind, number), None if t is None else t.get("Total"), want)
    t = s.find("TotalStory/TotalAreaType[@Name='Summe der Nutzungsarten']")
    same("the area XML's sum of %s" % s.get("Name"), None if t is None else t.get("Total"), storey_sum(s.get("Name")))
if seen != set(ROOMS):
    bad.append("the area XML holds the rooms %s" % sorted(seen))
for kind, want in (("Real Area", TOTAL[0]), ("Living Area", TOTAL[1])):
    t = d.find("TotalGroup/TotalArea[@Type='%s']" % kind)
    same("the area XML's building %s" % kind, None if t is None else t.get("Total"), want)
# The net floor area form: per room its rows (I) down to its sum, per storey and for the building
# the sum of the usages.
cells = sheet_cells(nrf, "Netto-Raumfläche 2016")
rows = sorted({r for (c, r) in cells})
for number, (story, parts, area, live, _, _) in ROOMS.items():
    first = next((r for r in rows if cells.get(("B", r)) == number), None)
    end = next((r for r in rows if first is not None and r > first and cells.get(("F", r)) == "Summe"), None)
    if end is None:
        bad.append("the net floor area form has no block of %s" % number)
        continue
    same("the net floor area form's rows of %s" % number,
         [cells[("I", r)] for r in rows if first <= r < end and isinstance(cells.get(("I", r)), float)], parts)
    same("the net floor area form's sum of %s" % number, cells.get(("I", end)), area)
by_story = {cells[("A", r)]: r for r in rows if isinstance(cells.get(("A", r)), str)}
for story in ("Erdgeschoss", "1. Obergeschoss"):
    r = by_story.get(story + " Summe")
    got = next((cells.get(("K", k)) for k in rows if r is not None and k > r
                and cells.get(("D", k)) == "Summe der Nutzungsarten"), None)
    same("the net floor area form's sum of %s" % story, got, storey_sum(story))
sums = [cells.get(("K", r)) for r in rows if cells.get(("D", r)) == "Summe der Nutzungsarten"]
same("the net floor area form's building sum", sums[-1] if sums else None, TOTAL[0])
# The living-area form: one sheet per room group; the room's area, deduction and result, the
# sheet's living area.
for sheet, (area, cut, result) in (("STANDARD", (23.50, 0.25, 23.25)), ("STANDARD (2)", (4.50, None, 4.50))):
    c = sheet_cells(living, sheet)
    same("the living-area form's area (%s)" % sheet, c.get(("E", 6)), area)
    if cut is not None:
        same("the living-area form's deduction (%s)" % sheet, c.get(("H", 6)), cut)
    same("the living-area form's result (%s)" % sheet, c.get(("I", 6)), result)
    same("the living-area form's living area (%s)" % sheet, c.get(("I", 24)), result)
# The room table form: per room its perimeter (K) and its rows in the floor-area (O), living-area (R) and unreduced (U)
# columns down to its "Summe"; the sums of its room group (one a storey here) under
# "Netto-Raumfläche" and "Wohnfläche" before the next group's rows; the building's after
# "Gesamtsumme".
cells = sheet_cells(table, "Räume")
rows = sorted({r for (c, r) in cells})
firsts = sorted(r for r in rows if cells.get(("A", r)) in ROOMS)
for number, (story, parts, area, live, weighted, perimeter) in ROOMS.items():
    first = next((r for r in rows if cells.get(("A", r)) == number), None)
    end = next((r for r in rows if first is not None and r > first and cells.get(("N", r)) == "Summe"), None)
    if end is None:
        bad.append("the room table form has no rows of %s" % number)
        continue
    same("the room table form's perimeter of %s" % number, cells.get(("K", first)), perimeter)
    for col, want, total in (("O", parts, area), ("R", weighted, live), ("U", parts, area)):
        same("the room table form's rows %s of %s" % (col, number), [cells.get((col, r)) for r in range(first, end)], want)
        same("the room table form's sum %s of %s" % (col, number), cells.get((col, end)), total)
    group = next((r for r in rows if r > end and cells.get(("N", r)) == "Netto-Raumfläche"), None)
    if group is None or any(first < r < group for r in firsts):
        bad.append("the room table form's group of %s has no sums of its own" % number)
        continue
    same("the room table form's group floor area of %s" % number, cells.get(("O", group)), area)
    same("the room table form's group living area of %s" % number, cells.get(("R", group)), live)
    same("the room table form's group perimeter of %s" % number, cells.get(("K", group)), perimeter)
last = next((r for r in rows if cells.get(("A", r)) == "Gesamtsumme"), None)
after = [r for r in rows if last is not None and r > last and cells.get(("N", r)) == "Netto-Raumfläche"]
same("the room table form's building floor area", cells.get(("O", after[0])) if after else None, TOTAL[0])
same("the room table form's building living area", cells.get(("R", after[0])) if after else None, TOTAL[1])
same("the room table form's building perimeter", cells.get(("K", after[0])) if after else None, TOTAL[2])
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
check_run "$WORK"
echo "a room of many sub-areas: its parts, its figures, its storey's and the building's sums agree in the area XML, the net floor area, living-area and room table forms"
