#!/usr/bin/env bash
# End to end: joined walls overlap where they meet, and the construction floor area (KGF) counts
# each overlap once, so that the rooms' net area (NRF) and the KGF add up to the gross floor area
# (BGF) of the DIN 277 form. Each drawing gets its room, a floor area whose gross entry is the
# outline round its walls, whose construction entries are its walls and whose net entries are its
# rooms, and the BGF form; the storey's sums are read back from the form. Walls 0.30 thick.
#   D  a straight wall (20, 30)-(30, 30) and a half-round wall on its ends (centre (25, 30), r 5).
#      The corners are closed: each joint is cut on the line through the points where the
#      faces meet, so the outline runs along the outer circle 5.15 down to the straight wall's
#      outer face y 29.85. BGF 10 x 0.15 + pi 5.15^2 / 2 plus at each end the corner between
#      x 30 and the circle below y 30, int(0..0.15) (sqrt(5.15^2 - t^2) - 5) dt = 0.022391:
#      43.161446 + 0.044782 = 43.206227; the room inside the circle 4.85 above the face
#      y = 30.15: 4.85^2 acos(0.15 / 4.85) - 0.15 sqrt(4.85^2 - 0.15^2) = 35.494289; KGF the
#      rest, 7.711938 (the two walls' joined outlines, which no longer overlap). Printed to the
#      cent the parts 35.49 + 7.71 miss the BGF's 43.21 by the rounding alone.
#   B  a 10 x 8 house from (50, -20) whose south wall is broken by a half-round bay (centre
#      (55, -20), r 2) bulging south. BGF 10.30 x 8.30 + 2.15^2 acos(0.15 / 2.15) - 0.15
#      sqrt(2.15^2 - 0.15^2) = 85.49 + 6.616530 = 92.106530; the room 9.70 x 7.70 + the strip
#      4.00 x 0.15 between the wall ends + pi 1.85^2 / 2 = 74.69 + 0.60 + 5.376050 = 80.666050
#      less the two corners the joints close (each cut on the line through the points where the
#      faces meet: the room's edge runs along the circle 1.85 up to the straight walls' face y
#      -19.85), each int(0..0.15) (2 - sqrt(1.85^2 - t^2)) dt = 0.022804: 80.620441. KGF: the
#      joined walls no longer overlap and tile the rest, 11.486089. The form adds its entries as
#      it shows them: each wall on the bay's sides is cut on the line from (53.156091, -19.85) to
#      (52.855238, -20.15) (and mirrored), which crosses the centre line at 3.005665 from its other
#      end, so 0.30 x 3.005665 = 0.901700 (0.90); the bay the rest, 11.486089 - 2 x 0.901700 -
#      (2.40 + 3.00 + 2.40) = 1.882689 (1.88); 0.90 + 1.88 + 0.90 + 2.40 + 3.00 + 2.40 = 11.48.
#   L  an L (10 x 10 less its north-east 5 x 4) from (100, 40), its east wall broken by a
#      half-round bay (centre (110, 43), r 2, drawn from north to south) bulging east. BGF
#      10.30 x 10.30 - 5 x 4 + 6.616530 = 92.706530; the room 9.70 x 9.70 - 5 x 4 + 0.60 +
#      5.376050 - 2 x 0.022804 = 80.020441; KGF 12.686089, shown as its entries add: the bay's
#      two sides 0.30 x (1 + 0.005665) = 0.301700 (0.30) each and the bay 1.882689 (1.88) as
#      above, the other walls 0.30 x 34.00 = 10.20 on their centre lines: 12.68.
# Before the walls' overlaps were counted once, the KGF was the walls' own sum and NRF + KGF
# missed the BGF by 0.05 (0.04 on the bay houses); with the corners closed the joined walls no
# longer overlap and their own sum is the KGF.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$WORK/registry" "$WORK/c/road"

# case NAME ROOM-POINTS OUTLINE-PICK "NRF KGF BGF" [BRI]: builds the drawing $WORK/NAME.scene, runs
# the road (a room at each of the blank-separated points, the first also the floor area's stamp;
# with floor set, at that working elevation first)
# and checks the storey's sums of the BGF form to the cent; with BRI, the gross volume picked at
# the outline too and the BRI form's total.
case_of() {
  local name="$1" rooms="$2" outline="$3" want="$4" bri="${5:-}" volume=""
  local elevation=""
  [ -z "${floor:-}" ] || elevation=$(printf 'ELEVATION\n%s\n_' "$floor") elevation="${elevation%_}"
  "$PRODUCT/Bin/kvmksample" "$WORK/$name.scene" "$WORK/c/road/$name.dwg" > /dev/null || fail "$name: the drawing was not built"
  [ -z "$bri" ] || volume=$(printf '%s\n' "@dialog ZevaAreasUi:11068 { ok }" ZEVA_AREA_GRV "@pick class:QelDbWall#1 @ $outline" \
    "@dialog ZevaAreasUi:1011 { select 1344 4; check 1357; check 1348; page 1; click 1167; ok }" ZEVA_AREA_EVAL)
  cat > "$WORK/$name.kvs" <<KVS
@load ZevaAreasUi
@load KvDemoAreasUi
@open C:\\road\\$name.dwg
${elevation}ZEVA_AREA_ROOM
${rooms// /$'\n'}

@dialog ZevaAreasUi:11072 { click 1073; page 1; click 1310; page 2; click 1087; ok }
ZEVA_AREA_NETGROSS
@pick class:QelDbWall#1 @ $outline

@select class:QelDbWall

${rooms%% *}
@dialog ZevaAreasUi:1011 { select 1344 2; page 1; click 1167; ok }
ZEVA_AREA_EVAL
$volume
@close
KVS
  rm -rf "$WORK/xl"
  korvex --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/$name.err" \
    || fail "$name: the road failed: $(cat "$WORK/$name.err")"
  local book
  book=$(ls "$WORK/xl"/DIN277_2016_BGF*.xlsx 2> /dev/null | head -1)
  [ -s "$book" ] || fail "$name: no BGF form was saved"
  PYTHONPATH="$HERE" python3 - "$book" "$name" "$want" <<'PY' || fail "$name: NRF + KGF is not the BGF"
import sys
from xlsxcells import sheet_cells
cells = sheet_cells(sys.argv[1], "Brutto-Grundfläche")
name, want = sys.argv[2], [float(v) for v in sys.argv[3].split()]
label = next((r for (c, r), v in cells.items() if c == "A" and str(v).endswith(" Summe")), None)
if label is None:
    sys.exit("%s: no storey sum in the form" % name)
got = [cells.get((c, label + 1)) for c in "FIL"]
bad = []
for what, g, w in zip(("NRF", "KGF", "BGF"), got, want):
    # The form holds each figure as it shows it (two decimals), the exact one rounded.
    if not isinstance(g, float) or abs(g - round(w, 2)) > 1e-9:
        bad.append("%s: %s is %r, not %.2f (%.6f)" % (name, what, g, w, w))
# The three areas are measured apart and each is rounded for itself: where the printed NRF and
# KGF do not add up to the printed BGF to the cent, the form says so under the storey's totals,
# naming the printed figures; where they add up, no such line stands there.
note = cells.get(("B", label + 2))
if all(isinstance(g, float) for g in got):
    parts = round(got[0] + got[1], 2)
    if abs(parts - got[2]) > 1e-9:
        f = lambda v: ("%.2f" % v).replace(".", ",")
        want_note = "NRF + KGF = %s + %s = %s, BGF %s: jede der drei Flächen ist für sich gemessen und gerundet." % (
            f(got[0]), f(got[1]), f(parts), f(got[2]))
        if note != want_note:
            bad.append("%s: NRF %.2f + KGF %.2f is not the BGF %.2f, and the form says %r" % (name, *got, note))
    elif note is not None:
        bad.append("%s: the parts add up, yet the form notes %r" % (name, note))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
  if [ -n "$bri" ]; then
    book=$(ls "$WORK/xl"/DIN277_2016_BRI*.xlsx 2> /dev/null | head -1)
    [ -s "$book" ] || fail "$name: no BRI form was saved"
    local total
    total=$(PYTHONPATH="$HERE" python3 -c '
import sys
from xlsxcells import sheet_cells
cells = sheet_cells(sys.argv[1], "Brutto-Rauminhalt")
# The total stands in the row under its label.
row = next(r for (c, r), v in cells.items() if c == "A" and v == "Gesamtsumme")
print("%.2f" % cells[("J", row + 1)])' "$book") || fail "$name: the BRI form has no total"
    [ "$total" = "$bri" ] || fail "$name: the BRI form's total is $total, not $bri"
  fi
  # The form, its rounding note among it, prints whole.
  "$xlpy" "$HERE/printable.py" "$book" > "$WORK/$name.printable" 2>&1 \
    || fail "$name: the BGF form does not print whole: $(head -3 "$WORK/$name.printable")"
}
xlpy=""
for py in python3 /usr/bin/python3; do
  if "$py" -c 'import openpyxl, PIL' 2>/dev/null; then xlpy="$py"; break; fi
done
[ -n "$xlpy" ] || fail "no python3 with openpyxl and PIL (scripts/install-deps.sh installs them)"

cat > "$WORK/d.scene" <<'SCENE'
units metres
wall 20 30 30 30 0.3 3
wall 30 30 20 30 0.3 3 1
SCENE
case_of d 25,32 25,29.85 "35.494289 7.711938 43.206227"

cat > "$WORK/bay.scene" <<'SCENE'
units metres
wall 50 -20 53 -20 0.3 2.5
wall 53 -20 57 -20 0.3 2.5 1
wall 57 -20 60 -20 0.3 2.5
wall 60 -20 60 -12 0.3 2.5
wall 60 -12 50 -12 0.3 2.5
wall 50 -12 50 -20 0.3 2.5
SCENE
case_of bay 55,-16 51,-20.15 "80.620441 11.48 92.106530"

cat > "$WORK/l.scene" <<'SCENE'
units metres
wall 100 40 110 40 0.3 2.75
wall 110 40 110 41 0.3 2.75
wall 110 45 110 41 0.3 2.75 -1
wall 110 45 110 46 0.3 2.75
wall 110 46 105 46 0.3 2.75
wall 105 46 105 50 0.3 2.75
wall 105 50 100 50 0.3 2.75
wall 100 50 100 40 0.3 2.75
SCENE
case_of l 102,45 101,39.85 "80.020441 12.68 92.706530"
# A  a 10 x 8 house from (30, 20) with a 4 x 6 annex on its west side whose south wall goes on
#    from the house's south-west corner (a corner of three walls, two of them in one line): the
#    outline's south side runs along two walls. BGF 10.30 x 8.30 + 4.00 x 6.30 = 85.49 + 25.20 =
#    110.69; rooms 9.70 x 7.70 = 74.69 and 3.70 x 5.70 = 21.09, NRF 95.78; KGF as its entries show
#    them: 3.00 + 2.40 + 3.00 + 1.20 + 1.80 (the walls on their centre lines less nothing) and the
#    house's west wall and the annex's north wall, each 0.30 x 0.15 = 0.045 less where the annex's
#    north wall meets the west wall, 2.355 (2.36) and 1.155 (1.16): 14.92 (measured 15.00 - 2 x
#    0.045 = 14.91, the form notes the cent). BRI 110.69 x 2.75 (the volume's offered height) =
#    304.3975. The outline used to name one of the two walls on its south side, or neither: the
#    floor area, rebuilt from the walls it named, was 12.83 m2 and the gross volume at the same
#    pick was refused ("no room contour").
cat > "$WORK/annex.scene" <<'SCENE'
units metres
wall 30 20 40 20 0.3 2.8
wall 40 20 40 28 0.3 2.8
wall 40 28 30 28 0.3 2.8
wall 30 28 30 20 0.3 2.8
wall 30 20 26 20 0.3 2.8
wall 26 20 26 26 0.3 2.8
wall 26 26 30 26 0.3 2.8
SCENE
case_of annex "35,24 28,23" 35,19.85 "95.78 14.92 110.69" 304.40
# C  two curved walls on one circle meeting where a wall comes in (the curved side runs on past
#    that corner): a half-round room (centre line r 5 about O) on a straight wall (-5, 0)-(5, 0),
#    its curved side drawn as two walls that meet at P = (1, sqrt 24) (78.463 degrees) and a wall
#    from P down to (1, 0) that parts the room, all 0.30 thick, on a table of positions and turns
#    (the building turned by the angle about O, then O moved to the position). The outline's
#    curved side runs along both curved walls' outer face (r 5.15): it used to name one of them,
#    or neither, and the floor area rebuilt from its walls was 5.05 m2. With F(x, r) = (x sqrt(r^2
#    - x^2) + r^2 asin(x / r)) / 2 (the area under the circle from 0 to x):
#    BGF as D above, the circle 5.15 over the outer face y -0.15: pi 5.15^2 - (5.15^2 acos(0.15 /
#    5.15) - 0.15 sqrt(5.15^2 - 0.15^2)) = 43.206227.
#    Rooms inside the circle 4.85 over the face y 0.15, parted by the faces x 0.85 and 1.15 of the
#    wall from P; xe = sqrt(4.85^2 - 0.15^2) = 4.847680: east F(xe) - F(1.15) - 0.15 (xe - 1.15) =
#    12.394858 (12.39), west F(0.85) + F(xe) - 0.15 (xe + 0.85) = 21.720942 (21.72), NRF 34.11.
#    KGF as its entries show them: the straight wall between the cuts through the faces' meeting
#    points (+-4.847680, 0.15) and (+-5.147815, -0.15), 0.30 x (4.847680 + 5.147815) = 2.998648
#    (3.00); the wall from P from y 0.15 up to the circle 4.85, F(1.15) - F(0.85) - 0.15 x 0.30 =
#    1.378489 (1.38); the two curved walls, parted on the radius through P, 1.5 (5.15^2 - 4.85^2 =
#    3.00 over 2) per radian plus at each end the sliver under y 0 up to the cut, BGF - rooms -
#    the two straight ones less 1.5 pi, halved: 0.000451; east 1.5 x 1.369438 + 0.000451 =
#    2.054608 (2.05), west 1.5 x 1.772154 + 0.000451 = 2.658682 (2.66): 9.09. Turned -117 degrees
#    about the origin, or 63 degrees about (-2500, 1800), the parting wall's entry was 0.00 (KGF
#    7.71): the intersection of its outline with the walls it only touches answered a ring of
#    -73.90 m2, taken off its 1.38.
tee_scene() {
  python3 - "$@" <<'PY'
import math, sys
x0, y0, turn = (float(v) for v in sys.argv[1:4])
c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
at = lambda x, y: (x0 + c * x - s * y, y0 + s * x + c * y)
p = (1.0, math.sqrt(24.0))
walls = [((-5, 0), (5, 0), 0.0), ((5, 0), p, math.tan(math.acos(0.2) / 4)),
         (p, (-5, 0), math.tan((math.pi - math.acos(0.2)) / 4)), (p, (1, 0), 0.0)]
print("units metres")
for a, b, bulge in walls:
    print("wall %.10f %.10f %.10f %.10f 0.3 3 %.12f" % (*at(*a), *at(*b), bulge))
PY
}
# tee_point X0 Y0 TURN X Y: the building's point (X, Y) where the table places it.
tee_point() {
  python3 -c 'import math, sys
x0, y0, turn, x, y = (float(v) for v in sys.argv[1:6])
c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
print("%.6f,%.6f" % (x0 + c * x - s * y, y0 + s * x + c * y))' "$@"
}
while read -r x0 y0 turn; do
  name="tee_${x0}_${y0}_${turn}"
  tee_scene "$x0" "$y0" "$turn" > "$WORK/$name.scene"
  case_of "$name" "$(tee_point "$x0" "$y0" "$turn" 3 2) $(tee_point "$x0" "$y0" "$turn" -2 2)" \
    "$(tee_point "$x0" "$y0" "$turn" -2.5 -0.15)" "34.11 9.09 43.206227"
done <<'TABLE'
0 0 0
120 -45 30
200 90 160
0 0 -117
-2500 1800 30
-2500 1800 63
TABLE
# E  D-shapes of other sweeps: a curved wall on a circle of centre-line radius r about O over the
#    sweep s, counter-clockwise from A to B, and a straight wall from B to A on its chord, each t
#    thick, on a table of sweeps, radii, thicknesses, positions and turns (the building turned by
#    the angle about O, then O moved to the position). Taken about O with the chord at y = c =
#    r cos(s / 2) (below O when s exceeds a half round) and the arc above it: the joints close the
#    corners as in D, so the room is the segment of the circle r - t/2 above y = c + t/2 and the
#    BGF the segment of the circle r + t/2 above y = c - t/2, the segment of R above h being
#    R^2 acos(h / R) - h sqrt(R^2 - h^2). The straight wall is cut on the lines through the points
#    where the faces meet, x = +-xi on the inner faces, +-xo on the outer ones, which cross its
#    centre line at +-(xi + xo) / 2: its entry t (xi + xo); the curved wall's the rest. The form
#    adds the two as it shows them.
#    120 deg, r 3.30, t 0.30: c 1.65; NRF 4.897814, BGF 8.682425; xi 2.585053, xo 3.106847,
#      straight 1.707570 (1.71), curved 8.682425 - 4.897814 - 1.707570 = 2.077041 (2.08): 3.79
#    200 deg, r 8.25, t 0.365: c -1.432597; NRF 122.323893, BGF 138.765853; xi 7.970057,
#      xo 8.276383, straight 5.929951 (5.93), curved 10.512009 (10.51): 16.44
#    300 deg, r 2.40, t 0.30: c -2.078461; NRF 15.399814, BGF 19.889707; xi 1.159111,
#      xo 1.239541, straight 0.719596 (0.72), curved 3.770298 (3.77): 4.49
#    The gross volume at the same pick, of the offered height 2.75: the BGF's outline x 2.75, 120
#    deg 23.876669 (23.88), 200 deg 381.606096 (381.61), 300 deg 54.696694 (54.70).
arc_d_scene() {
  python3 - "$@" <<'PY'
import math, sys
sweep, r, t, x0, y0, turn = (float(v) for v in sys.argv[1:7])
c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
at = lambda x, y: (x0 + c * x - s * y, y0 + s * x + c * y)
half = math.radians(sweep) / 2
a, b = (r * math.sin(half), r * math.cos(half)), (-r * math.sin(half), r * math.cos(half))
print("units metres")
print("wall %.10f %.10f %.10f %.10f %s 3" % (*at(*b), *at(*a), t))
print("wall %.10f %.10f %.10f %.10f %s 3 %.12f" % (*at(*a), *at(*b), t, math.tan(math.radians(sweep) / 4)))
PY
}
while read -r sweep r t x0 y0 turn nrf kgf bgf bri; do
  name="arc_${sweep}_${x0}_${y0}_${turn}"
  arc_d_scene "$sweep" "$r" "$t" "$x0" "$y0" "$turn" > "$WORK/$name.scene"
  c=$(python3 -c "import math; print(${r} * math.cos(math.radians(${sweep}) / 2))")
  case_of "$name" "$(tee_point "$x0" "$y0" "$turn" 0 "$(python3 -c "print(($c + $r) / 2)")")" \
    "$(tee_point "$x0" "$y0" "$turn" 0 "$(python3 -c "print($c - $t / 2)")")" "$nrf $kgf $bgf" $bri
done <<'TABLE'
120 3.3 0.3 0 0 0 4.897814 3.79 8.682425 23.88
120 3.3 0.3 -2500 1800 47 4.897814 3.79 8.682425 23.88
200 8.25 0.365 0 0 0 122.323893 16.44 138.765853 381.61
200 8.25 0.365 3500 -1200 -140 122.323893 16.44 138.765853 381.61
300 2.4 0.3 0 0 0 15.399814 4.49 19.889707 54.70
300 2.4 0.3 120 -45 213 15.399814 4.49 19.889707 54.70
TABLE
# The 200 degree D-shape as the upper storey of a building, its walls on the floor 3.00 (the
# working elevation set there): the same figures.
{
  echo "storey 3.0"
  arc_d_scene 200 8.25 0.365 40 25 75 | sed 1d
} | sed '1i units metres' > "$WORK/arc_upper.scene"
c=$(python3 -c "import math; print(8.25 * math.cos(math.radians(200) / 2))")
floor=3 case_of arc_upper "$(tee_point 40 25 75 0 "$(python3 -c "print(($c + 8.25) / 2)")")" \
  "$(tee_point 40 25 75 0 "$(python3 -c "print($c - 0.365 / 2)")")" "122.323893 16.44 138.765853" 381.61
echo "floor-area joints: NRF + KGF = BGF on a D-shape, a house with a bay and an L with a bay, a house with an annex in line with its wall, a half-round room whose curved side is two walls, a rounding cent noted"
