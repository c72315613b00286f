#!/usr/bin/env bash
# End to end: window assemblies in the walls of one room take their holes out of the room's wall
# faces once, as a window does, in the room workbook, both room bills and the building-part
# workbook. An assembly leaves its wall's body whole, so the room's measured face already holds
# it; a window cuts the body and is added back to give the whole face.
# The room: walls on the centre lines (20, 30)-(28, 30)-(28, 36)-(20, 36), 0.30 thick, 2.50 high;
# its faces inside are 8.00 - 0.30 = 7.70 and 6.00 - 0.30 = 5.70 long. By hand:
#   South wall, an assembly 3.00 x 2.00 = 6.00 (over 2.50, deducted): 7.70 x 2.50 = 19.25 - 6.00
#     = 13.25 (before: the whole face 19.25 + 6.00 = 25.25, and 19.25 net). A door 1.30 x 2.00
#     = 2.60 stands in a cell of it: it lies in the assembly's hole, so it is neither added back
#     to the face nor deducted again (before: the face 21.85 and the door's row -2.60); the
#     building-part workbook lists it on its doors sheet, 1.30 wide, 2.60, and not on the wall.
#   East wall, an assembly 1.50 x 1.20 = 1.80 (below 2.50, not deducted, "---"): 5.70 x 2.50
#     = 14.25 (before: 14.25 + 1.80 = 16.05).
#   North wall, a window 2.00 x 1.50 = 3.00: 19.25 - 3.00 = 16.25 (as before).
#   West wall: 14.25.
#   The room's walls: 13.25 + 14.25 + 16.25 + 14.25 = 58.00 (before 65.80); the bills 58.000.
#   Building-part workbook, each ply by the wall's centre line: south 8.00 x 2.50 = 20.00 less
#     the assembly 6.00 = 14.00, east 6.00 x 2.50 = 15.00 (the small assembly not deducted),
#     north 20.00 less the window 3.00 = 17.00, west 15.00.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=room-reveals.sh
source "$(dirname "$0")/room-reveals.sh"
cat > "$WORK/d.scene" <<'SCENE'
units metres
material A
material B
wallstyle W2 Mauer=A:0.25 Putz=B:0.05
wall 20 30 28 30 0.3 2.5
wall 28 30 28 36 0.3 2.5
wall 28 36 20 36 0.3 2.5
wall 20 36 20 30 0.3 2.5
assembly 1 2.0 0.5 3.0 2.0
celldoor 1 0.5 0.0 1.8 2.0
assembly 2 1.0 0.9 1.5 1.2
window 3 3.0 0.8 2.0 1.5
SCENE
room_road QNTUIBPWORKBOOK ZEVA_BPQUANTITIES
python3 - "$E2E_DIR" "${files[@]}" "$(ls "$WORK"/xl/Trelvo_Massen_B*.xlsx 2> /dev/null | head -1)" <<'PY' ||
import sys
sys.path.insert(0, sys.argv[1])
import gaebsums
import xlsxcells
workbook, bill2000, bill, parts = sys.argv[2:6]
bad = []
def expect(what, got, want):
    if got != want:
        bad.append("%s is %r, not %r" % (what, got, want))
walls = xlsxcells.sheet_cells(workbook, "Wandflächen")
rows = sorted(r for (c, r) in walls if c == "C" and str(walls[(c, r)]).startswith("Wand"))
faces = {walls[("C", r)]: walls.get(("M", r)) for r in rows if walls.get(("G", r)) == "Gesamtfläche"}
expect("the room's whole wall faces", sorted(faces.values()), [14.25, 14.25, 19.25, 19.25])
holes = sorted((walls.get(("J", r)), walls.get(("K", r)), walls.get(("M", r)), walls.get(("N", r)))
               for r in rows if walls.get(("G", r)) != "Gesamtfläche")
expect("the room's openings", holes, [(1.5, 1.2, "---", "Nein"), (2.0, 1.5, -3.0, "Ja"), (3.0, 2.0, -6.0, "Ja")])
total = next((walls.get(("M", r)) for (c, r) in walls if c == "C" and walls[(c, r)] == "Summe Raum Wände"), None)
expect("the room's wall sum", total, 58.0)
expect("the GAEB 2000 bill's wall sum", gaebsums.room_wall_sum(bill2000), "58.000")
expect("the GAEB DA XML bill's wall sum", gaebsums.room_wall_sum(bill), "58.000")
# The building-part workbook: each ply row of a wall less the rows below it that deduct (an
# amount VOB does not deduct shows "---" and counts nothing). The assembly's volume comes off the
# masonry, 6.00 x 0.25 = 1.50, but not off the plaster: 6.00 x 0.05 = 0.30 is below VOB's 0.5 m3,
# as the window's 3.00 x 0.05 = 0.15 is.
cells = xlsxcells.sheet_cells(parts, "Wände")
nets, volumes = [], []
for r in sorted(r for (c, r) in cells if c == "H" and r > 9):
    if cells[("H", r)] == "Bauteilfläche":
        nets.append(cells.get(("N", r)))
    elif nets and cells.get(("I", r)) == "-" and isinstance(cells.get(("N", r)), float):
        nets[-1] += cells[("N", r)]
    if cells.get(("L", r)) == 3.0:
        volumes.append((cells.get(("E", r)), cells.get(("P", r)), cells.get(("Q", r))))
expect("the walls' net ply areas", [round(n, 6) for n in nets], [14.0, 14.0, 15.0, 15.0, 17.0, 17.0, 15.0, 15.0])
expect("the assembly's ply volumes", volumes, [("1. Mauer", -1.5, "Ja"), ("2. Putz", "---", "Nein")])
doors = xlsxcells.sheet_cells(parts, "Türen")
expect("the cell's door on the doors sheet", (doors.get(("N", 10)), doors.get(("Q", 10))), (1.3, 2.6))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
  fail "a window assembly's hole is not taken out of its wall face once"
check_run "$WORK"
echo "window assemblies in a room's walls, one with a door in a cell: each face less its holes once, 58.00 in the room workbook and both bills"
