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
echo "a room of a few more decimals than the drawing's: each quantity rounded in the room workbook, as the bills state it"
