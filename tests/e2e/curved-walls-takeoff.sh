#!/usr/bin/env bash
# End to end: the building-part workbook of curved walls, each figure read back from the
# written .xlsx: the cell holds the arc's figure as its column shows it (two decimals, half away
# from zero), and that figure is matched to 1e-5 (1e-4 for the openings cut from them).
# Four curved walls off the origin, each with a window 2.00 x 1.40 (sill 0.90) at an arc
# length along its centre line, and a straight wall with the same window as a control:
#   A  90 deg counter-clockwise, centre (40, 12), r 5.70, 2.50 high, two plies
#   B 180 deg clockwise,         centre (-20, -5), r 2.00, 3.00 high, two plies
#   C 270 deg counter-clockwise, centre (100, 50), r 20.0, 2.75 high, two plies
#   D 180 deg clockwise,         centre (-60, 30), r 8.50, 2.50 high, one ply 0.30
#   E straight (0, -40)-(10, -40), 2.50 high, one ply 0.30
#   H 300 deg counter-clockwise, centre (60, -10), r 2.40, 2.50 high, one ply 0.30, from 120 deg
#   G 200 deg clockwise,         centre (-30, 20), r 8.25, 2.80 high, two plies 0.365, from 190 deg
#   F 120 deg counter-clockwise, centre (12, 7), r 3.30, 2.60 high, two plies 0.365, from -30 deg,
#     on the upper storey (its base 3.00)
# F, G and H have a window and a door each (below).
# The two-ply style lays Mauer 0.24 then Daemm 0.12 from the wall's left, centred on the
# centre line: on a counter-clockwise arc the left is the inside, so Mauer spans r-0.18 ..
# r+0.06 and Daemm r+0.06 .. r+0.18; clockwise Mauer r-0.06 .. r+0.18, Daemm r-0.18 .. r-0.06.
# A ply between the radii R1 < R2 over the angle t and h high (figures by hand):
#   length  t (R1 + R2) / 2, area  length x h, volume  (R2^2 - R1^2) / 2 x t x h
#   A Mauer 5.52..5.76: 8.859291, 22.148228, 5.315575   A Daemm 5.76..5.88: 9.142035, 22.855087, 2.742610
#   B Mauer 1.94..2.18: 6.471681, 19.415043, 4.659610   B Daemm 1.82..1.94: 5.906194, 17.718583, 2.126230
#   C Mauer 19.82..20.06: 93.965036, 258.403850, 62.016924
#   C Daemm 20.06..20.18: 94.813266, 260.736482, 31.288378
#   D 8.35..8.65: 26.703538, 66.758844, 20.027653;      E: 10, 25, 7.5
# The style of F and G lays Mauer 0.24 then Daemm 0.125, 0.365 in all: counter-clockwise Mauer
# r-0.1825 .. r+0.0575 and Daemm r+0.0575 .. r+0.1825, clockwise Mauer r-0.0575 .. r+0.1825 and
# Daemm r-0.1825 .. r-0.0575:
#   H 2.25..2.55: 12.566371, 31.415927, 9.424778
#   G Mauer 8.1925..8.4325: 29.016099, 81.245077, 19.498818
#   G Daemm 8.0675..8.1925: 28.379054, 79.461350, 9.932669
#   F Mauer 3.1175..3.3575: 6.780604, 17.629571, 4.231097
#   F Daemm 3.3575..3.4825: 7.162831, 18.623361, 2.327920
# The window's hole is a box along the chord from its left edge's point on the centre line
# (radius r), 2.00 long: with c/2 = r sin(1 / r) the half chord of the window's arc, the
# arc of radius R inside the box is R (asin((2 - c/2) / R) + asin(c/2 / R)), and the ply
# loses that x 1.40 on its inner face (the face the deduction measures) and, in volume, its
# integral over R1..R2 x 1.40 (R asin(a/R) integrates to R^2/2 asin(a/R) + a/2 sqrt(R^2 - a^2)):
#   A Mauer -2.815547, -0.675574   A Daemm -2.814261 (its volume is below the deduction's minimum)
#   B Mauer -2.942696, -0.701997   B Daemm -2.965604
#   C Mauer -2.801189, -0.672282   C Daemm -2.801161
#   D -2.806737, -0.841951;        E -2.80, -0.84
# The same for F, G and H's window (W x height) and door, the door after the window, whose
# rows stand under the window's (figures below the deduction's minimum, 2.50 m2 and 0.50 m3,
# are not deducted and show "---"). H's door has no style: its hole takes the same as a styled
# door's (it used to take nothing from a curved wall, its solid's share standing in):
#   H window 1.00 x 1.20 at 2.00: 1.210104 (---), 0.362668 (---)
#     door 0.90 x 2.00 at 7.00:   1.812223 (---), -0.543229
#   G window 2.00 x 1.40 at 5.00: Mauer -2.8070002, -0.673632; Daemm -2.807220, 0.350889 (---)
#     door 1.01 x 2.135 at 15.00: Mauer 2.157718 (---), -0.517843; Daemm 2.157761 (---), 0.269717 (---)
#   F window 1.20 x 1.30 at 1.00: Mauer 1.569796 (---), 0.376580 (---); Daemm 1.568426, 0.196015 (---)
#     door 1.00 x 2.10 at 4.00:   Mauer 2.109109 (---), -0.506028; Daemm 2.107841, 0.263445 (---)
# The same drawings may be turned about the origin and moved (arguments TURN_DEGREES X0 Y0):
# every figure stays the arcs', far from the origin too, where a site coordinate holds millions
# of metres.
set -euo pipefail
PRODUCT="${1:?product folder}"
TURN="${2:-0}" X0="${3:-0}" Y0="${4:-0}"
AT="${2:+turned $TURN degrees and moved to ($X0, $Y0): }"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# place < SCENE > SCENE: the scene's walls and beams turned by TURN about the origin and moved by
# (X0, Y0); a bulge stays as it is under such a move. pt X,Y: a point moved the same way.
place() {
  python3 -c '
import math, sys
a, x0, y0 = math.radians(float(sys.argv[1])), float(sys.argv[2]), float(sys.argv[3])
def moved(x, y):
    x, y = float(x), float(y)
    return "%.9f %.9f" % (x0 + x * math.cos(a) - y * math.sin(a), y0 + x * math.sin(a) + y * math.cos(a))
for line in sys.stdin:
    w = line.split()
    if w and w[0] in ("wall", "arcbeam"):
        line = " ".join([w[0], moved(w[1], w[2]), moved(w[3], w[4])] + w[5:]) + "\n"
    sys.stdout.write(line)
' "$TURN" "$X0" "$Y0"
}
pt() { echo "wall ${1/,/ } 0 0" | place | awk '{ printf "%s,%s", $2, $3 }'; }
mkdir -p "$WORK/registry" "$WORK/c/road"
place > "$WORK/curved.scene" <<'SCENE'
units metres
material M
material A
material B
windowstyle F
wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
wall 45.7 12 40 17.7 0.36 2.5 0.414213562373
wall -22 -5 -18 -5 0.36 3 -1
wall 100 30 80 50 0.36 2.75 2.41421356237
wallstyle W1 M=M
wall -51.5 30 -68.5 30 0.3 2.5 -1
wall 0 -40 10 -40 0.3 2.5
wall 58.8 -7.921539031 61.2 -7.921539031 0.3 2.5 3.732050807569
wallstyle W3 Mauer=A:0.24 Daemm=B:0.125
wall -38.124663962 18.567402534 -21.875336038 18.567402534 0.365 2.8 -1.191753592594
storey 3.0
wall 14.857883832 5.35 12 10.3 0.365 2.6 0.577350269190
window 1 1.5 0.9 2 1.4
window 2 1 0.9 2 1.4
window 3 10 0.9 2 1.4
window 4 5 0.9 2 1.4
window 5 3 0.9 2 1.4
window 6 2 0.9 1 1.2
door 6 7 0 0.9 2
doorstyle T
window 7 5 0.9 2 1.4
door 7 15 0 1.01 2.135
window 8 1 0.9 1.2 1.3
door 8 4 0 1 2.1
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/curved.scene" "$WORK/c/road/curved.dwg" > /dev/null || fail "${AT}the drawing was not built"
bp_workbook curved
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "${AT}the curved walls' figures are not the arcs'"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Wände")
# ply, length, area, volume, then the window's area and volume (None: not deducted, not read;
# "---": shown so) and the door's where there is one
expected = [
    ("1. Mauer", 8.859291, 22.148228, 5.315575, -2.815547, -0.675574),
    ("2. Daemm", 9.142035, 22.855087, 2.742610, -2.814261, None),
    ("1. Mauer", 6.471681, 19.415043, 4.659610, -2.942696, -0.701997),
    ("2. Daemm", 5.906194, 17.718583, 2.126230, -2.965604, None),
    ("1. Mauer", 93.965036, 258.403850, 62.016924, -2.801189, -0.672282),
    ("2. Daemm", 94.813266, 260.736482, 31.288378, -2.801161, None),
    ("1. M", 26.703538, 66.758844, 20.027653, -2.806737, -0.841951),
    ("1. M", 10.0, 25.0, 7.5, -2.8, -0.84),
    ("1. M", 12.566371, 31.415927, 9.424778, "---", "---", "---", -0.543229),
    ("1. Mauer", 29.016099, 81.245077, 19.498818, -2.8070002, -0.673632, "---", -0.517843),
    ("2. Daemm", 28.379054, 79.461350, 9.932669, -2.807220, "---", "---", "---"),
    ("1. Mauer", 6.780604, 17.629571, 4.231097, "---", "---", "---", -0.506028),
    ("2. Daemm", 7.162831, 18.623361, 2.327920, "---", "---", "---", "---"),
]
rows = sorted({r for (_, r) in cells})
bad = []
def near(value, want, rel):
    if want == "---":
        return value == want
    want = xlsxcells.shown(want)
    return isinstance(value, float) and abs(value - want) <= rel * abs(want) + 1e-9
def opening(row, kind, hole, holeVolume):
    if not str(cells.get(("H", row), "")).startswith(kind) or cells.get(("E", row)) != ply:
        bad.append("row %d is not the %s of %s" % (row, kind, ply))
        return
    if not near(cells.get(("N", row)), hole, 1e-4):
        bad.append("N%d is %r, not %s" % (row, cells.get(("N", row)), hole))
    if holeVolume is not None and not near(cells.get(("P", row)), holeVolume, 1e-4):
        bad.append("P%d is %r, not %s" % (row, cells.get(("P", row)), holeVolume))
for ply, length, area, volume, *holes in expected:
    row = next((r for r in rows if cells.get(("H", r)) == "Bauteilfläche" and cells.get(("E", r)) == ply
                and near(cells.get(("L", r)), length, 1e-5)), None)
    if row is None:
        bad.append("no row of %s %.6f" % (ply, length))
        continue
    for col, want in (("N", area), ("P", volume)):
        if not near(cells.get((col, row)), want, 1e-5):
            bad.append("%s%d is %r, not %.6f" % (col, row, cells.get((col, row)), want))
    opening(row + 1, "Fenster", *holes[:2])
    if holes[2:]:
        opening(row + 2, "Tür", *holes[2:])
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
# The room workbook of a room behind a curved wall: a straight wall (20, 30)-(30, 30) and a
# half-round wall on its ends (centre (25, 30), r 5, counter-clockwise), both 0.30 thick and
# 2.50 high. The room lies inside the arc of radius 4.85 above the straight wall's face
# y = 30.15: the curved face is 4.85 (pi - 2 asin(0.15 / 4.85)) = 14.936677 long, 37.341691 m2;
# the straight face 2 sqrt(4.85^2 - 0.15^2) = 9.695360 long, 24.238399 m2. Each wall has a
# window 2.00 x 1.40; the gross faces stay as they are and each window row deducts what the
# window takes out of the face. The straight wall's: 2.00 x 1.40 = 2.80. The curved wall's window
# starts 5.00 along the centre line (r 5): its planes across the wall stand at 5 - c/2 and
# 5 - c/2 + 2 from the one through the centre at right angles to its chord, c/2 = 5 sin(1 / 5)
# = 0.993347 being half the chord of its 2.00 of arc, i.e. at -c/2 and 2 - c/2 about the centre;
# they cut the room's face (4.85) in the arc 4.85 (asin((2 - c/2) / 4.85) + asin((c/2) / 4.85))
# = 2.014451 wide: 2.014451 x 1.40 = 2.820231 (the window's own 2.80 was deducted before, and the
# gross face came out 37.3215, the face measured with the hole plus 2.80).
place > "$WORK/room.scene" <<'SCENE'
units metres
material M
windowstyle F
wallstyle W M=M
wall 20 30 30 30 0.3 2.5
wall 30 30 20 30 0.3 2.5 1
window 1 5 0.9 2 1.4
window 2 5 0.9 2 1.4
SCENE
# Builds the drawing of a scene, picks the room at a point and checks the named walls' rows of
# the room workbook's wall sheet: (wall, part) -> (length or width, area).
room_rows() {
  local scene="$1" pick="$2" want="$3"
  "$PRODUCT/Bin/kvmksample" "$WORK/$scene.scene" "$WORK/c/road/$scene.dwg" > /dev/null || fail "${AT}$scene: the drawing was not built"
  cat > "$WORK/$scene.kvs" <<KVS
@load ZevaAreasUi
@load KvDemoAreasUi
@load ZevaQuantitiesUi
@load KvDemoQuantitiesUi
@open C:\\road\\$scene.dwg
ZEVA_AREA_ROOM
$pick

ROOMQNTWORKBOOK
ZEVA_ROOMQUANTITIES
@close
KVS
  rm -rf "$WORK/xl"
  korvex --script "$WORK/$scene.kvs" --transcript "$WORK/$scene.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/$scene.err" \
    || fail "${AT}$scene: the room workbook run failed: $(cat "$WORK/$scene.err")"
  local book
  book=$(ls "$WORK/xl"/Trelvo_Massen_R*.xlsx 2> /dev/null | head -1)
  [ -s "$book" ] || fail "${AT}$scene: no room workbook was saved"
  python3 - "$book" "$(dirname "$0")" "$want" <<'PY' || fail "${AT}$scene: the room's faces are not measured on the arc"
import json
import sys
from decimal import Decimal, ROUND_HALF_UP
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Wandflächen")
bad = []
for key, (length, area) in json.loads(sys.argv[3]).items():
    name, part = key.split("/")
    row = next((r for (c, r) in cells if c == "C" and cells[(c, r)] == name
                and str(cells.get(("G", r), "")).startswith(part)), None)
    if row is None:
        bad.append("no row of %s %s" % (name, part))
        continue
    got = cells.get(("J", row))
    if not isinstance(got, float) or abs(got - xlsxcells.shown(length)) > 1e-9:
        bad.append("J%d is %r, not %.6f" % (row, got, length))
    # The amount is stored as its column shows it (two decimals, half away from zero), so that
    # each printed sum is the sum of its printed parts.
    shown = float(Decimal(repr(area)).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP))
    got = cells.get(("M", row))
    if not isinstance(got, float) or abs(got - shown) > 1e-9:
        bad.append("M%d is %r, not %.2f (%.6f)" % (row, got, shown, area))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
}
# The faces are numbered round the room from its lowest corner (the leftmost of the lowest),
# anticlockwise: that corner is the straight face's west end, so the straight face is Wand1 and
# the curved one Wand2.
room_rows room "$(pt 25,32)" '{"Wand1_W/Gesamtfläche": [9.695360, 24.238399], "Wand2_W/Gesamtfläche": [14.936677, 37.341691],
  "Wand1_W/Fenster": [2.0, -2.8], "Wand2_W/Fenster": [2.014451, -2.820231]}'
# A room on the convex side: a 22 x 10 rectangle of walls (14, 30)-(36, 40), 0.30 thick, 2.50
# high, with the same half-round wall standing on its south wall (its ends (30, 30) and (20, 30)
# on that wall's centre line). The room runs round the arc's outer face (5.15) from where it
# leaves the south wall's face y = 30.15: 5.15 (pi - 2 asin(0.15 / 5.15)) = 15.879160 long,
# 39.697899 m2; the south wall's face keeps 21.70 - 2 sqrt(5.15^2 - 0.15^2) = 11.404370,
# 28.510925; the window 5.00 along the curved wall cuts the face 5.15 in
# 5.15 (asin((2 - c/2) / 5.15) + asin((c/2) / 5.15)) = 2.012788 (c/2 = 0.993347 as above),
# 2.012788 x 1.40 = 2.817903.
place > "$WORK/convex.scene" <<'SCENE'
units metres
material M
windowstyle F
wallstyle W M=M
wall 14 30 36 30 0.3 2.5
wall 36 30 36 40 0.3 2.5
wall 36 40 14 40 0.3 2.5
wall 14 40 14 30 0.3 2.5
wall 30 30 20 30 0.3 2.5 1
window 5 5 0.9 2 1.4
SCENE
# Numbered round the room from its lowest corner (the leftmost of the lowest, (14.15, 30.15)),
# anticlockwise: the south face's two pieces as one (Wand1, its first piece runs from that
# corner), the curved face (Wand2), then the east, north and west faces.
room_rows convex "$(pt 15,38)" '{"Wand1_W/Gesamtfläche": [11.404370, 28.510925], "Wand2_W/Gesamtfläche": [15.879160, 39.697899],
  "Wand2_W/Fenster": [2.012788, -2.817903]}'
# The same half round without windows under a beam bent along the curved wall's room side: its
# axis on r 4.75 about (25, 30) from 30 to 150 degrees (bulge tan 30), 0.20 wide, 0.40 deep at
# 1.50, so its outer face lies on the wall's face r 4.85. Its row deducts what it covers of the
# curved face, on the arc: 4.85 x 2 pi / 3 x 0.40 = 4.063127 (beam rows carry no length there,
# as straight ones). On the faceted faces the beam was not found and the face kept its 37.34.
place > "$WORK/beamroom.scene" <<'SCENE'
units metres
material M
wallstyle W M=M
wall 20 30 30 30 0.3 2.5
wall 30 30 20 30 0.3 2.5 1
arcbeam 29.113620667976084 32.375 20.886379332023916 32.375 1.5 0.2 0.4 0.5773502691896257
SCENE
# Numbered as the first room: the straight face Wand1, the curved one Wand2.
room_rows beamroom "$(pt 25,32)" '{"Wand1_W/Gesamtfläche": [9.695360, 24.238399], "Wand2_W/Gesamtfläche": [14.936677, 37.341691],
  "Wand2_W/Träger": [0.0, -4.063127]}'
# The gross floor area and gross volume of a house with a half-round bay: a 10 x 8 rectangle of
# walls 0.30 thick from (50, -20), its south wall broken by a half-round wall on the centre
# (55, -20) of radius 2 bulging south. The outline runs round the outer faces: 10.30 x 8.30 =
# 85.49 plus what of the bay's outer circle (radius 2.15) lies beyond the face y = -20.15:
# 2.15^2 acos(0.15 / 2.15) - 0.15 sqrt(2.15^2 - 0.15^2) = 6.616530, in all 92.106530; the gross
# volume 3.00 high 276.319589, the form's height 3.00. The form holds each figure as its
# column shows it, to two decimals: 92.11, 3.00, 276.32.
place > "$WORK/bay.scene" <<'SCENE'
units metres
material M
wallstyle W M=M
wall 50 -20 53 -20 0.3 2.5
wall 53 -20 57 -20 0.3 2.5 1
wall 57 -20 60 -20 0.3 2.5
wall 60 -20 60 -12 0.3 2.5
wall 60 -12 50 -12 0.3 2.5
wall 50 -12 50 -20 0.3 2.5
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/bay.scene" "$WORK/c/road/bay.dwg" > /dev/null || fail "${AT}the bay drawing was not built"
cat > "$WORK/bay.kvs" <<KVS
@load ZevaAreasUi
@load KvDemoAreasUi
@open C:\\road\\bay.dwg
ZEVA_AREA_ROOM
$(pt 55,-16)

@dialog ZevaAreasUi:11072 { click 1073; page 1; click 1310; page 2; click 1090; ok }
ZEVA_AREA_NETGROSS
@pick class:QelDbWall#1 @ $(pt 51,-20.15)

@select class:QelDbWall

$(pt 55,-16)
@dialog ZevaAreasUi:11068 { set 2135 "3.00"; ok }
ZEVA_AREA_GRV
@pick class:QelDbWall#1 @ $(pt 51,-20.15)
@dialog ZevaAreasUi:1011 { select 1344 4; check 1357; check 1348; page 1; click 1167; ok }
ZEVA_AREA_EVAL
KVS
rm -rf "$WORK/xl"
korvex --script "$WORK/bay.kvs" --transcript "$WORK/bay.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/bay.err" \
  || fail "${AT}the gross volume run failed: $(cat "$WORK/bay.err")"
book=$(ls "$WORK/xl"/DIN277_2016_BRI*.xlsx 2> /dev/null | head -1)
[ -s "$book" ] || fail "${AT}no gross-volume workbook was saved"
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "${AT}the gross volume is not the arc's"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Brutto-Rauminhalt")
bad = []
for col, value in (("D", 92.106530), ("G", 3.0), ("H", 276.319589)):
    got = cells.get((col, 14))
    if not isinstance(got, float) or abs(got - round(value, 2)) > 1e-9:
        bad.append("%s14 is %r, not %.2f (%.6f)" % (col, got, value, value))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
# Reveals: the same two-ply style (Mauer 0.24, Daemm 0.12, 0.36 in all) with a reveal style on
# every opening. A window 2.00 x 1.40 (sill 0.90) and a door 1.00 x 2.00 on the floor take the
# window style's and the door style's frames, 0.10 deep, centred on the wall's middle; the
# lining is what the frame leaves of each ply's depth, halved at the wall's middle (the half at
# the wall's left, its second face, is the outer one, in a curved wall as in the straight one: a
# room along the wall reads the side it stands on so). The frame follows the
# wall's arc as the window's plan does. A door on the floor has no sill; its jambs are 2.00.
#   Straight control (0, -40)-(10, -40): the lining of the window 2 x 1.40 + 2 x 2.00 = 6.80
#   and of the door 2 x 2.00 + 1.00 = 5.00 long, 11.80 in all, times the depth: Mauer 0.18 ..
#   -0.06 across the wall less the frame -0.05 .. 0.05: 0.13 on the left (outer) half, 0.01 on
#   the right; Daemm 0.12 on the right: 1.534 / 0.118, 0 / 1.416 (outer / inner).
#   A curved wall of radius r: the opening of width W starts on the centre line (radius r) at
#   its offset; its jambs are lines square to the chord of its arc, at u = c/2 and W - c/2 from
#   the centre's line square to that chord (c/2 = r sin(W / 2r)). Between the radii p < q a
#   jamb is sqrt(q^2 - u^2) - sqrt(p^2 - u^2) deep (times the jamb's height), and the head or
#   sill between the jambs the integral of R (asin((W - c/2) / R) + asin((c/2) / R)) over R from
#   p to q (R^2/2 asin(u/R) + u/2 sqrt(R^2 - u^2) at q less at p, for both u). The frame lies
#   between r - 0.05 and r + 0.05.
#   A  90 deg ccw, centre (40, 12), r 5.70, window at 1.50: Mauer 5.52 .. 5.76 lined on
#      5.52 .. 5.65 (outer: the left, the centre's side) 0.892800 and 5.75 .. 5.76 (inner)
#      0.068637; Daemm 5.76 .. 5.88 (inner) 0.823467.
#   B  180 deg cw, centre (-20, -5), r 2.00, 3.00 high, window at 1.00, door at 4.00: Mauer
#      1.94 .. 2.18 lined on 1.94 .. 1.95 (inner) 0.126197 and 2.05 .. 2.18 (outer) 1.621585;
#      Daemm 1.82 .. 1.94 (inner) 1.522961.
#   G  200 deg cw, centre (-30, 20), r 8.25, 2.80 high, Mauer 0.24 and Daemm 0.125 (as in the
#      first drawing), window at 5.00 and door 1.01 x 2.135 at 15.00: Mauer 8.1925 .. 8.4325 lined
#      on 8.1925 .. 8.20 (inner) 0.090899 and 8.30 .. 8.4325 (outer) 1.605664; Daemm 8.0675 ..
#      8.1925 (inner) 1.515062.
#   H  300 deg ccw, centre (60, -10), r 2.40, one ply 0.30 (2.25 .. 2.55), window 1.00 x 1.20 at
#      2.00 and door 0.90 x 2.00 at 7.00: lined on 2.25 .. 2.35 (outer: the left, the centre's
#      side) 0.945967 and 2.45 .. 2.55 (inner) 0.943449.
place > "$WORK/reveals.scene" <<'SCENE'
units metres
material A
material B
windowstyle F
doorstyle T
revealstyle L
wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
wall 45.7 12 40 17.7 0.36 2.5 0.414213562373
wall -22 -5 -18 -5 0.36 3 -1
wall 0 -40 10 -40 0.36 2.5
wallstyle W3 Mauer=A:0.24 Daemm=B:0.125
wall -38.124663962 18.567402534 -21.875336038 18.567402534 0.365 2.8 -1.191753592594
wallstyle W1 M=A
wall 58.8 -7.921539031 61.2 -7.921539031 0.3 2.5 3.732050807569
window 1 1.5 0.9 2 1.4
window 2 1 0.9 2 1.4
door 2 4 0 1 2
window 3 3 0.9 2 1.4
door 3 7 0 1 2
window 4 5 0.9 2 1.4
door 4 15 0 1.01 2.135
window 5 2 0.9 1 1.2
door 5 7 0 0.9 2
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/reveals.scene" "$WORK/c/road/curved.dwg" > /dev/null || fail "${AT}the reveals drawing was not built"
rm -rf "$WORK/xl"
korvex --script "$WORK/bp.kvs" --transcript "$WORK/reveals.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/reveals.err" \
  || fail "${AT}the reveals workbook run failed: $(cat "$WORK/reveals.err")"
book=$(ls "$WORK/xl"/Trelvo_Massen_Bauteile*.xlsx 2> /dev/null | head -1)
[ -s "$book" ] || fail "${AT}no building-part workbook was saved for the reveals"
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "${AT}the reveals are not the arcs'"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Wände")
# ply, its length (which wall), inner reveal (R), outer reveal (S)
expected = [
    ("1. Mauer", 8.859291, 0.068637, 0.892800),
    ("2. Daemm", 9.142035, 0.823467, 0.0),
    ("1. Mauer", 6.471681, 0.126197, 1.621585),
    ("2. Daemm", 5.906194, 1.522961, 0.0),
    ("1. Mauer", 10.0, 0.118, 1.534),
    ("2. Daemm", 10.0, 1.416, 0.0),
    ("1. Mauer", 29.016099, 0.090899, 1.605664),
    ("2. Daemm", 28.379054, 1.515062, 0.0),
    ("1. M", 12.566371, 0.943449, 0.945967),
]
rows = sorted({r for (_, r) in cells})
bad = []
def near(value, want):
    want = xlsxcells.shown(want)
    return isinstance(value, float) and abs(value - want) <= 1e-4 * abs(want) + 1e-6
for ply, length, inner, outer in expected:
    row = next((r for r in rows if cells.get(("H", r)) == "Bauteilfläche" and cells.get(("E", r)) == ply
                and near(cells.get(("L", r)), length)), None)
    if row is None:
        bad.append("no row of %s %.6f" % (ply, length))
        continue
    for col, want in (("R", inner), ("S", outer)):
        if not near(cells.get((col, row)), want):
            bad.append("%s%d (%s %.2f) is %r, not %.6f" % (col, row, ply, length, cells.get((col, row)), want))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
# The building-part XML of the first drawing (the curved walls A to E), written by the user's sheet (walls picked, the
# output "XML-Ausgabe"): the sheet's standard range does not ask for a wall's own volume, so the
# wall's "Volume" is the sum of its plies' volumes as their elements print them, as its "Area" is
# of theirs (the wall record alone would hold the window's deduction only, -0.68 and the like).
# A ply's volume is what its parts add up to as printed (two decimals, half away from zero), its
# arc's figure above less its window's, as the workbook's sums and the bills add them:
#   A Mauer 5.32 - 0.68 = 4.64, Daemm 2.74 (not deducted):                  7.38
#   B Mauer 4.66 - 0.70 = 3.96, Daemm 2.13:                                 6.09
#   C Mauer 62.02 - 0.67 = 61.35 (the net 61.344642 alone prints 61.34), Daemm 31.29: 92.64
#   D 20.03 - 0.84 = 19.19 (one ply);  E 7.50 - 0.84 = 6.66 (straight)
#   F Mauer 4.23 - 0.51 = 3.72 (the net 3.725069 alone prints 3.73), Daemm 2.33:       6.05
# and the areas the same way: A 22.15 - 2.82 = 19.33, 22.86 - 2.81 = 20.05 (the net 20.040826
# alone prints 20.04), wall 39.38; E 25.00 - 2.80 = 22.20.
cat > "$WORK/xml.kvs" <<'KVS'
@load ZevaQuantitiesUi
@msgbox yes if "Jetzt speichern?"
@msgbox yes if "Jetzt speichern?"
@file C:\out\curved-xml_btm.xml
@dialog ZevaQuantitiesUi:1015 { check 1102; page 1; check 1040; click 1070; page 0; select 1104 "XML-Ausgabe"; click 1046; click 1045; ok }
ZEVA_BPQUANTITIES
@select all

@close
KVS
mkdir -p "$WORK/c/out"
"$PRODUCT/Bin/kvmksample" "$WORK/curved.scene" "$WORK/c/road/curved-xml.dwg" > /dev/null || fail "${AT}the drawing was not built"
korvex --load ZevaBaseDb --load ZevaQuantitiesDb --open 'C:\road\curved-xml.dwg' --script "$WORK/xml.kvs" \
  --transcript "$WORK/xml.txt" > /dev/null 2> "$WORK/xml.err" || fail "${AT}the XML run failed: $(cat "$WORK/xml.err")"
python3 - "$WORK/c/out/curved-xml_btm.xml" <<'PY' || fail "${AT}a wall's volume or area in the building-part XML is not its plies' sum"
import sys
import xml.etree.ElementTree as ET
walls = list(ET.parse(sys.argv[1]).getroot().iter("Wall"))
# ply volumes, wall volume, wall area, in the drawing's order
expected = [((4.64, 2.74), 7.38, 39.38), ((3.96, 2.13), 6.09, None), ((61.35, 31.29), 92.64, None),
            ((19.19,), 19.19, None), ((6.66,), 6.66, 22.2), ((8.88,), 8.88, 31.42),
            ((18.31, 9.93), 28.24, 155.09), ((3.72, 2.33), 6.05, 36.25)]
bad = [] if len(walls) == len(expected) else ["%d walls, not %d" % (len(walls), len(expected))]
for n, (wall, (plies, volume, area)) in enumerate(zip(walls, expected), 1):
    got = tuple(float(p.get("Volume")) for p in wall.iter("Ply"))
    if got != plies:
        bad.append("wall %d: plies' volumes %r, not %r" % (n, got, plies))
    if float(wall.get("Volume")) != volume:
        bad.append("wall %d: Volume %s, not %.2f" % (n, wall.get("Volume"), volume))
    if area is not None and float(wall.get("Area")) != area:
        bad.append("wall %d: Area %s, not %.2f" % (n, wall.get("Area"), area))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "curved walls: every ply and window on its arc, the room's faces, the gross volume and the reveals too, the XML walls' volumes"
