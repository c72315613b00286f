#!/usr/bin/env bash
# End to end: rebated arches and arches and ovals the wall's top cuts (splayed too; splayed ones in a curved wall
# also below the top, rebated and splayed ones too; a plain arch in a straight wall; a rebated outline of one's own,
# its reveals too), in straight and curved walls of two plies (0.36 thick, Mauer 0.24 on the left: y -0.06 ..
# 0.18 across a straight wall, r - 0.18 .. r + 0.06 in a counter-clockwise arc; Daemm 0.12 on the right), each
# Mauer's volume read back from the building-part
# workbook's "Wände" sheet (the opening's row under the ply's, column P, two decimals; the Daemm's parts lie
# below the deduction's minimum). In front of a rebate's step the hole is the outline moved in by the rebate's
# width from the jambs (the sill too from 3 sides) and the moved copies intersected, behind the step the whole
# outline; the wall's top cuts the outline where it stands. With F(R, u) = (u sqrt(R^2 - u^2) + R^2 asin(u / R))
# / 2, the area under the circle of radius R from 0 to u, by hand:
#   A, a straight wall from (12.5, -7.25), 4.00 long: a half round 1.60 x 2.00 (radius 0.80 over jambs 1.20) at
#     1.20 on a sill of 0.30, rebated 0.06 on the jambs 0.12 deep from the left face (the step y = 0.06): whole
#     1.60 x 1.20 + pi 0.64 / 2 = 2.925310, narrowed (the two circles' lens above the springing) 1.48 x 1.20 + 2
#     (F(0.8, 0.8) - F(0.8, 0.06)) = 2.685400; the Mauer 0.12 x 2.925310 + 0.12 x 2.685400 = 0.673285.
#   C, a straight wall from (-20, 15) to (-20, 12), 2.20 high: an oval 1.60 x 2.40 at 0.70 on a sill of 0.30,
#     cut 1.90 above its sill (0.70 above its middle): 2 0.8 / 1.2 (F(1.2, 0.7) - F(1.2, -1.2)) = 2.560728; the
#     Mauer 0.24 x 2.560728 = 0.614575.
#   In a curved wall (x along the opening's chord from its left jamb, y across towards the centre at (f, yc),
#   f = r sin(W / 2r), yc = r cos(W / 2r)) a ply of radii p .. q holds the line across the wall at x from
#   yc - sqrt(q^2 - (x - f)^2) to yc - sqrt(p^2 - (x - f)^2); by the sector rule each column of the outline at
#   x loses that line's stretch in front of the step times the narrowed outline's height there and its stretch
#   behind times the whole outline's height, summed over x (Simpson, 200,000 steps):
#   B, 90 deg ccw about (20, -25), r 5.7 (Mauer 8.859291 long): a segment arch 1.60 x 2.00 of rise 0.30 at 1.00
#     on a sill of 0.30, rebated 0.05 on 3 sides 0.12 deep from the left (inner) face (the step y = 0.06):
#     Mauer 0.705093.
#   D, 90 deg ccw about (-50, 70), r 2, 2.20 high (Mauer 3.047345 long): a half round 1.40 x 2.20 (rise 0.70)
#     at 1.00 on a sill of 0.30, cut 1.90 above its sill: Mauer 0.644999.
#   E, 90 deg ccw about (60, 40) from 200 deg, r 4, 2.20 high (Mauer 6.188937 long): an oval 1.30 x 2.10 at 1.00
#     on a sill of 0.30, splayed 0.10 over 0.24 from the left (inner) face (the splay's start y = -0.06) and cut
#     1.90 above its sill. In front of the start the oval widens by c(y) = 0.10 (y + 0.06) / 0.24 on either side,
#     its columns leaning out along x -+ c(y) and its middle column filling the 2c(y) between; taken on each
#     circle of radius R through the Mauer (the plan point at x holds the widened oval's column at |x - W/2| -
#     c(y) off its middle, under the top) and summed over R (Simpson): Mauer 0.535317 (the modeler's chords give
#     0.53 shown).
#   F, 60 deg ccw about (-80, -40) from 1 rad, r 4, 2.75 high (Mauer 4.125958 long): a half round 1.30 x 2.00 (rise
#     0.65) at 1.00 on a sill of 0.30, below the top, splayed 0.10 over 0.24 from the right (outer) face (the splay's
#     start y = 0.06), the same rule circle by circle: Mauer 0.595538 (the modeler's chords give 0.59 shown).
#   G, 90 deg ccw about (110, -60) from 30 deg, r 3, 2.75 high (Mauer 4.618141 long): a half round 1.30 x 2.00
#     (rise 0.65) at 1.00 on a sill of 0.30, rebated 0.06 on the jambs 0.12 deep from the left (inner) face (the
#     step y = 0.06) and splayed 0.10 over 0.20 from the right (outer) face (the splay's start y = -0.02): the
#     splayed hole circle by circle as in E, less the whole outline's columns in front of the step and plus the
#     narrowed one's (sector rule as in B): Mauer 0.565611 (the modeler's chords give 0.56 shown).
#   H, a straight wall from (30, 50), 4.50 long at 45 deg: a plain half round 1.40 x 2.19 (radius 0.70 over jambs
#     1.49) at 1.00 on a sill of 0.30, neither rebated, splayed nor cut: 1.40 x 1.49 + pi 0.49 / 2 = 2.855690, the
#     Mauer 0.24 x 2.855690 = 0.685366 (the modeler's 16 chords give 0.684181, 0.68 shown).
#   I, a straight wall from (40, -60), 4.20 long at 30 deg: an outline of one's own, the box 1.60 x 2.20 whose upper
#     right corner is a quarter round of 0.50 (given in the scene), at 1.20 on a sill of 0.30, rebated 0.05 on the
#     jambs 0.12 deep from the left face (the step y = 0.06): whole 3.52 - 0.25 + pi / 16 = 3.466350, narrowed by the
#     jambs' strips 2 x 0.05 x 2.20 to 3.246350; the Mauer 0.12 x 3.246350 + 0.12 x 3.466350 = 0.805524. Its reveals
#     on the plies' rows (inner R, outer S): the rebate's side is the left face's, the outer one; in front of the
#     step the narrowed outline, the sill 1.50, the left jamb 2.20, the head 0.05 .. 1.05, the quarter round pi / 4
#     and the right jamb 1.70 (7.185398), and the step, the jambs' strips 0.22: Mauer S 0.12 x 7.185398 + 0.22 =
#     1.082248; behind it the whole outline (7.385398, the head 1.10, the sill 1.60): Mauer R 0.12 x that =
#     0.886248, Daemm R 0.886248, S 0. Before, the scene could not give an opening an outline of its own, and such a
#     rebated outline had no reveals at all.
#   J, a straight wall from (70, -90), 4.40 long at 60 deg: the outline of I at 1.20 on a sill of 0.30, splayed 0.10
#     over 0.24 from the left face (k = 0.10 / 0.24; the splay's start y = -0.06, the Mauer's inner side): the host
#     splays it as an arch about the column that stands from its foot to its top (x 0.55, the middle of the head's
#     level stretch 0 .. 1.10), each piece leaning out on its side by c(y) = k (y + 0.06). Per unit of y in front
#     the jambs 2.20 + 1.70 sqrt(1 + k^2) = 4.225, the quarter round 0.50 times the integral of sqrt(1 + k^2
#     cos^2 t) over 0 .. pi / 2 = 0.818450, head and sill 2.70: 7.743450; the head and the sill widen by c on both
#     sides, 4 k 0.24^2 / 2 = 0.048. The splay's faces go to the left face's (outer) side: Mauer S 0.24 x 7.743450
#     + 0.048 = 1.906428, R 0; behind the start the whole outline: Daemm R 0.12 x 7.385398 = 0.886248, S 0.
#     Before, a splayed outline of one's own had no reveals at all.
#   K, a straight wall from (-70, 90), 4.60 long at 120 deg: the outline of I at 1.20 on a sill of 0.30, splayed 0.10
#     over 0.20 from the left face (k = 0.50, the splay's start y = -0.02) and rebated 0.05 on the jambs 0.12 deep
#     from the right face (the step y = -0.06, the plies' joint). The splay as in J over 0.20: per unit of y the jambs
#     3.90 sqrt(1.25) = 4.360334, the quarter round 0.50 x the integral of sqrt(1 + 0.25 cos^2 t) over 0 .. pi / 2 =
#     0.832396, head and sill 2.70: 7.892728, and the strips' wings 4 k 0.20^2 / 2 = 0.04: Mauer S 0.20 x 7.892728 +
#     0.04 = 1.618546; the rest to the right face's (inner) side: Mauer R the whole outline over -0.06 .. -0.02, 0.04
#     x 7.385398 = 0.295416; Daemm R the narrowed outline and the step as I's Mauer S, 1.082248; Daemm S 0.
#   L, a straight wall from (90, 110), 4.80 long at 15 deg: the leaning outline (0, 0) (0.64, 0) (1.60, 1.80) (0.96,
#     1.80), whose foot and top share no column, at 1.20 on a sill of 0.30, splayed as J (k = 0.416667): the host
#     widens it as the hull of its copies moved along the wall, each slanted side (2.04 long, dz/ds = 0.882353) leaning
#     to the side it faces, sqrt(1 + k^2 0.778547) = 1.065441 per unit of its length, the foot and the top (0.64
#     each) level strips widened on both sides: Mauer S 0.24 x (4.08 x 1.065441 + 1.28) + 4 k 0.24^2 / 2 = 1.398480;
#     Daemm R 0.12 x 5.36 = 0.6432.
#   M, 60 deg ccw about (-120, 70) from 10 deg, r 5.7 (Mauer 5.906194 long, Daemm 6.094690): the outline of L at 1.00 on a sill of
#     0.30, splayed as J, each line across the ring (its plan line x + side c(y), the side the piece faces; the strips'
#     wings where c reaches them), Simpson: Mauer S 1.203800, Mauer R 0.207288, Daemm R 0.645111, Daemm S 0.
#     Before, splayed outlines of one's own that lean or are rebated too had no reveals at all.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/volumes.scene" <<'SCENE'
units metres
material A
material B
wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
wall 12.5 -7.25 16.5 -7.25 0.36 2.75
wall 22.585497892 -19.920118048 14.920118048 -22.414502108 0.36 2.75 0.414213562373
wall -20 15 -20 12 0.36 2.20
wall -51.149647893 68.363445778 -48.363445778 68.850352107 0.36 2.20 0.414213562373
wall 56.241229517 38.631919427 61.368080573 36.241229517 0.36 2.20 0.414213562373
wall -77.838790777 -36.634116061 -81.834336386 -36.445395940 0.36 2.75 0.267949192431
wall 112.598076211 -58.5 108.5 -57.401923789 0.36 2.75 0.414213562373
wall 30 50 33.181980515 53.181980515 0.36 2.75
wall 40 -60 43.637306696 -57.9 0.36 2.75
wall 70 -90 72.2 -86.189488223 0.36 2.75
wall -70 90 -72.3 93.983716857 0.36 2.75
wall 90 110 94.636443966 111.242331416 0.36 2.75
wall -114.386595808 70.989794613 -118.050485183 75.356247938 0.36 2.75 0.267949192431
openingshape arched 0.8
openingrebate 0.06 0.12 left 2
opening 1 1.2 0.3 1.6 2
openingshape segment 0.3
openingrebate 0.05 0.12 left 3
opening 2 1 0.3 1.6 2
openingshape oval
openingrebate none
opening 3 0.7 0.3 1.6 2.4
openingshape arched 0.7
opening 4 1 0.3 1.4 2.2
openingshape oval
openingsplay 0.1 left 0.24
opening 5 1 0.3 1.3 2.1
openingshape arched 0.65
openingsplay 0.1 right 0.24
opening 6 1 0.3 1.3 2
openingrebate 0.06 0.12 left 2
openingsplay 0.1 right 0.2
opening 7 1 0.3 1.3 2
openingshape arched 0.7
openingrebate none
openingsplay none
opening 8 1 0.3 1.4 2.19
revealstyle L
openingshape custom 0 0 0 1.6 0 0 1.6 1.7 0.414213562373 1.1 2.2 0 0 2.2 0
openingrebate 0.05 0.12 left 2
opening 9 1.2 0.3 1.6 2.2
openingrebate none
openingsplay 0.1 left 0.24
opening 10 1.2 0.3 1.6 2.2
openingrebate 0.05 0.12 right 2
openingsplay 0.1 left 0.2
opening 11 1.2 0.3 1.6 2.2
openingrebate none
openingsplay 0.1 left 0.24
openingshape custom 0 0 0 0.64 0 0 1.6 1.8 0 0.96 1.8 0
opening 12 1.2 0.3 1.6 1.8
opening 13 1 0.3 1.6 1.8
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/volumes.scene" "$WORK/c/road/volumes.dwg" > /dev/null || fail "the drawing was not built"
bp_workbook volumes
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the plies do not lose the holes' true outlines"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Wände")
# the Mauer's length (which wall) and the volume its opening takes
expected = [(4.0, -0.673285), (8.859291, -0.705093), (3.0, -0.614575), (3.047345, -0.644999), (6.188937, -0.535317),
            (4.125958, -0.595538), (4.618141, -0.565611), (4.5, -0.685366), (4.2, -0.805524)]
bad = xlsxcells.opening_volume_misses(cells, "1. Mauer", expected)
# The outlines of one's own, rebated (I), splayed (J, L, M) or both (K): each ply's inner and outer reveal (R, S) on its row.
# A cell holds the figure rounded as shown, or a product of short factors (0.12 x 5.36) as it is.
def near(value, want):
    return isinstance(value, float) and any(abs(value - w) <= 1e-4 * abs(w) + 1e-6 for w in (xlsxcells.shown(want), want))
rows = sorted({r for (_, r) in cells})
for length, ply, inner, outer in ((4.2, "1. Mauer", 0.886248, 1.082248), (4.2, "2. Daemm", 0.886248, 0.0),
                                  (4.4, "1. Mauer", 0.0, 1.906428), (4.4, "2. Daemm", 0.886248, 0.0),
                                  (4.6, "1. Mauer", 0.295416, 1.618546), (4.6, "2. Daemm", 1.082248, 0.0),
                                  (4.8, "1. Mauer", 0.0, 1.398480), (4.8, "2. Daemm", 0.6432, 0.0),
                                  (5.906194, "1. Mauer", 0.207288, 1.203800), (6.094690, "2. Daemm", 0.645111, 0.0)):
    row = next((r for r in rows if cells.get(("H", r)) == "Bauteilfläche" and cells.get(("E", r)) == ply
                and near(cells.get(("L", r)), length)), None)
    if row is None:
        bad.append("no row of %s %.2f long" % (ply, length))
        continue
    for col, want in (("R", inner), ("S", outer)):
        if not near(cells.get((col, row)), want):
            bad.append("%s%d (%s) is %r, not %.6f" % (col, row, ply, cells.get((col, row)), want))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "rebated arches and arches and ovals the wall's top cuts (splayed too), plain arches in straight walls, a rebated outline of one's own: each ply loses their true outline, and the rebated and the splayed outline of one's own their reveals"
