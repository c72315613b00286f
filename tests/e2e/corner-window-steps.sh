#!/usr/bin/env bash
# End to end: splayed and rebated corner windows, placed by the scene tool's cornerwindow line with
# its own splay or rebate, taken off through the building-part workbook at three decimals: on
# "Wände" each leg is deducted from its own wall (the window's row below its wall's "Bauteilfläche",
# the leg's length and the window's height). Each L's walls are 2.75 high, A 8 long ending where B
# (6 long) starts, mitred through the inner and outer corners; the window a rectangle 1.6 high on the
# sill 0.9, legs 3.0 (A) and 2.6 (B). The splay or rebate stands at each leg's free jamb only (at the
# joint the glass turns): it is the reveals', not the faces', so a leg's area is the plain one.
# The sheet states its figures at three decimals, so the table holds the hand figures so rounded.
# By hand, a leg L in its wall t meeting the other wall u (the mitre through the faces' corners stands
# at the depth y into the inner half y u / t from the joint):
#   area, the mean of the two faces: the inner face lacks u / 2 of the outline next to the joint,
#     the outer face loses u / 2 more past it up to the outer corner (the corner is open), so 1.6 L
#     (before, with the outer face stopping at the joint, 1.6 (L - u / 4)); volume 1.6 t L: the
#     inner half lacks t u / 8 in front of the mitre, and the
#     outer half runs on past the joint to the mitre by as much (no post of wall is left standing in
#     the corner between sill and head).
#   - 1: at (30, 20), both 0.30, splayed 45 degrees (0.10 over 0.10 from A's right face, the outer):
#     areas 1.6 ((3.0 - 0.15) + (3.0 + 0.15)) / 2 = 1.6 x 3.0 = 4.800, 1.6 x 2.6 = 4.160; volumes 1.6 x 0.9 = 1.44 and
#     1.6 x 0.78 = 1.248 and the splay's wedge 1.6 x 0.10 x 0.10 / 2 = 0.008: 1.448 and 1.256
#     (with the post, 1.6 x 0.01125 = 0.018 less: 1.430 and 1.238).
#   - 2: at (130, 20), A 0.365 and B 0.24, splayed as 1: t u / 8 = 0.01095; areas A 1.6 ((3.0 -
#     0.12) + (3.0 + 0.12)) / 2 = 4.800 and B 1.6 ((2.6 - 0.1825) + (2.6 + 0.1825)) / 2 = 4.160
#     (before 4.704 / 4.014); volumes 1.6 x 1.095 + 0.008 = 1.76 and
#     1.6 x 0.624 + 0.008 = 1.0064 (with the post, 1.6 x 0.01095 = 0.01752 less: 1.74248 / 0.98888).
#   - 5: at (430, 20), 2 without a splay: 4.800 / 4.160, 1.752 and 0.9984.
#   Taken at the plane halving the corner instead (45 degrees whatever the walls), 2 came out 1.6
#     (3.0 - 0.09125) = 4.654 / 1.6 (2.6 - 0.06) = 4.064 and 1.6 (1.095 - 0.1825^2 / 2) + 0.008 =
#     1.73336 / 1.6 (0.624 - 0.12^2 / 2) + 0.008 = 0.99488: the two legs then missed the wedge
#     between that plane and the walls' joint.
#   - 3: at (230, 20), A from the east, B to the south (the corner facing north-west), both 0.30,
#     rebated 0.05 from 4 sides over 0.08 from A's right face (the outer): the wall keeps the ring
#     of the outline less the outline narrowed at the free jamb, sill and head, 0.05 x 1.6 + 2 x 0.05
#     (L - 0.05), over 0.08: 0.08 x 0.375 = 0.030 and 0.08 x 0.335 = 0.0268: 1.44 - 0.030 = 1.41
#     and 1.248 - 0.0268 = 1.2212; areas as 1.
#   - 4: at (330, 20), as 1, rebated as 3 from A's left face (the inner, 0.07 .. 0.15 off the
#     baseline): the mitre shortens the ring's sill and head strips by y there, so 2 x 0.05 (0.15^2 -
#     0.07^2) / 2 = 0.00088 less is kept: 1.41088 and 1.22208.
#   - 6: at (530, 20), 2 with A from the east (the corner facing south-west), splayed from A's left
#     face (the outer): as 2, 4.800 / 4.160 and 1.76 / 1.0064.
#   - 7: at (630, 20), A 0.365 from the north, B 0.24 to the west (facing north-east), rebated as 3
#     from A's right face (the inner): the ring at the depth y from the middle, its leg shortened by
#     k y (k = u / t), is (L - k y) 1.6 - (L - 0.05 - k y) 1.5 = 1.6 x 0.05 + 2 x 0.05 (L - 0.05) -
#     0.1 k y over the rebate 0.08 from the face: A 0.03 - 0.05 x 0.657534 (0.1825^2 - 0.1025^2) =
#     0.029250 less, 1.752 - 0.029250 = 1.72275; B 0.0268 - 0.05 x 1.520833 (0.12^2 - 0.04^2) =
#     0.025827 less, 0.9984 - 0.025827 = 0.972573.
# Reveals on the wall's row: its right-face half (R, "Innenlaibung") and its left-face half (S), each
# from the wall's middle to its face less the frame's band (0.05 either side of the middle). A leg
# has a jamb at its free end only: sill, head and jamb 2 L + 1.6 = 7.6 (A) and 6.8 (B) per unit of
# depth. The half on the corner's outer side is whole; on its inner side the mitre shortens the leg
# by k y at the depth y from the middle: 7.6 (b - a) - k (b^2 - a^2) over a .. b.
#   - 5 (plain): A 7.6 x 0.1325 = 1.007 and 1.007 - 0.657534 (0.1825^2 - 0.05^2) = 0.987; B 6.8 x
#     0.07 = 0.476 and 0.476 - 1.520833 (0.12^2 - 0.05^2) = 0.458.
#   - 1 (splay on the outer half, 0.10 over 0.10): the free jamb leans out by 0.10 over the depth,
#     0.1 sqrt(2) x 1.6 = 0.226274, sill and head each L x 0.1 + 0.1^2 / 2: A 2 x 0.305 + 0.226274
#     = 0.836 and 7.6 x 0.1 - (0.15^2 - 0.05^2) = 0.74; B 2 x 0.265 + 0.226274 = 0.756 and 0.66.
#   - 2 and 6 (mirrored): A the straight 7.6 x (0.0825 - 0.05) = 0.247 + 0.836274 = 1.083 and
#     0.987; B the splay from 0.02 out: 2 (2.6 x 0.07 + (0.1^2 - 0.03^2) / 2) + 1.6 sqrt(2) x 0.07
#     = 0.531 and 0.458.
#   - 3 (rebate on the outer half, 0.07 .. 0.15): narrowed at the free jamb, sill and head, 2 (L -
#     0.05) + 1.5 per unit over 0.08, the whole 0.02 behind it, and the step L x 1.6 - (L - 0.05) x
#     1.5 at 0.07: A 0.592 + 0.152 + 0.375 = 1.119 and 0.74; B 0.528 + 0.136 + 0.335 = 0.999 and
#     0.66.
#   - 4 (rebate on the inner half): with the mitre, A 0.592 - (0.15^2 - 0.07^2) = 0.5744, 0.152 -
#     (0.07^2 - 0.05^2) = 0.1496 and the step (2.93 x 1.6 - 2.88 x 1.5) = 0.368: 1.092 and 0.76;
#     B 0.5104 + 0.1336 + (2.53 x 1.6 - 2.48 x 1.5 = 0.328) = 0.972 and 0.68.
#   - 7 (rebate on the inner half, 0.365 / 0.24): A over 0.1025 .. 0.1825 7.4 x 0.08 - k (0.1825^2 -
#     0.1025^2) = 0.577008, behind 7.6 x 0.0525 - k (0.1025^2 - 0.05^2) = 0.393736, the step 0.375
#     - 0.1 k 0.1025 = 0.368260: 1.339 and 1.007; B's rebate (0.04 .. 0.12) reaches into the frame's
#     band, which covers its step: 6.6 x 0.07 - k (0.12^2 - 0.05^2) = 0.444 and 0.476.
#   The modeler's boolean of bodies gave 1 0.76 / 0.966 on A instead.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/steps.scene" <<'SCENE'
units metres
wall 22 20 30 20 0.30 2.75
wall 30 20 30 26 0.30 2.75
cornerwindow 1 2 3.0 2.6 0.9 1.6 rect splay 0.1 right 0.1
wall 122 20 130 20 0.365 2.75
wall 130 20 130 26 0.24 2.75
cornerwindow 3 4 3.0 2.6 0.9 1.6 rect splay 0.1 right 0.1
wall 238 20 230 20 0.30 2.75
wall 230 20 230 14 0.30 2.75
cornerwindow 5 6 3.0 2.6 0.9 1.6 rect rebate 0.05 0.08 right
wall 322 20 330 20 0.30 2.75
wall 330 20 330 26 0.30 2.75
cornerwindow 7 8 3.0 2.6 0.9 1.6 rect rebate 0.05 0.08 left
wall 422 20 430 20 0.365 2.75
wall 430 20 430 26 0.24 2.75
cornerwindow 9 10 3.0 2.6 0.9 1.6 rect
wall 538 20 530 20 0.365 2.75
wall 530 20 530 26 0.24 2.75
cornerwindow 11 12 3.0 2.6 0.9 1.6 rect splay 0.1 left 0.1
wall 630 28 630 20 0.365 2.75
wall 630 20 624 20 0.24 2.75
cornerwindow 13 14 3.0 2.6 0.9 1.6 rect rebate 0.05 0.08 right
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/steps.scene" "$WORK/c/road/steps.dwg" > /dev/null || fail "the drawing was not built"
three_decimals steps
bp_workbook steps-3
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the splayed and rebated corner windows' legs are not deducted or lined as by hand"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
walls = xlsxcells.sheet_cells(sys.argv[1], "Wände")
# window (style), leg, its wall's length, the leg's area, its volume
legs = [
    ("Eckfenster 1", 3.0, 8.0, 4.800, 1.448), ("Eckfenster 1", 2.6, 6.0, 4.160, 1.256),
    ("Eckfenster 2", 3.0, 8.0, 4.800, 1.76), ("Eckfenster 2", 2.6, 6.0, 4.160, 1.006),
    ("Eckfenster 3", 3.0, 8.0, 4.800, 1.41), ("Eckfenster 3", 2.6, 6.0, 4.160, 1.221),
    ("Eckfenster 4", 3.0, 8.0, 4.800, 1.411), ("Eckfenster 4", 2.6, 6.0, 4.160, 1.222),
    ("Eckfenster 5", 3.0, 8.0, 4.800, 1.752), ("Eckfenster 5", 2.6, 6.0, 4.160, 0.998),
    ("Eckfenster 6", 3.0, 8.0, 4.800, 1.76), ("Eckfenster 6", 2.6, 6.0, 4.160, 1.0064),
    ("Eckfenster 7", 3.0, 8.0, 4.800, 1.72275), ("Eckfenster 7", 2.6, 6.0, 4.160, 0.972573),
]
# window, leg: the reveals on its wall's row, right-face half (R) and left-face half (S)
reveals = {
    ("Eckfenster 1", 3.0): (0.836, 0.74), ("Eckfenster 1", 2.6): (0.756, 0.66),
    ("Eckfenster 2", 3.0): (1.083, 0.987), ("Eckfenster 2", 2.6): (0.531, 0.458),
    ("Eckfenster 3", 3.0): (1.119, 0.74), ("Eckfenster 3", 2.6): (0.999, 0.66),
    ("Eckfenster 4", 3.0): (0.76, 1.092), ("Eckfenster 4", 2.6): (0.68, 0.972),
    ("Eckfenster 5", 3.0): (1.007, 0.987), ("Eckfenster 5", 2.6): (0.476, 0.458),
    ("Eckfenster 6", 3.0): (0.987, 1.083), ("Eckfenster 6", 2.6): (0.458, 0.531),
    ("Eckfenster 7", 3.0): (1.339, 1.007), ("Eckfenster 7", 2.6): (0.444, 0.476),
}
# The workbook states each figure at the drawing's three decimals (1.74248 as 1.742), as the XML
# and the bills do; the hand figures of more decimals still tell every case apart there.
def near(value, want):
    return isinstance(value, float) and abs(value - round(want, 3)) <= 1e-9
bad, wall_rows = xlsxcells.corner_leg_misses(walls, legs, height=1.6)
for (style, leg), wall in wall_rows.items():
    for column, want in zip("RS", reveals[(style, leg)]):
        if not near(walls.get((column, wall)), want):
            bad.append("%s's leg %.2f: its wall's reveal %s is %r, not %.3f" % (style, leg, column,
                                                                             walls.get((column, wall)), want))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "splayed and rebated corner windows: each leg deducted from its wall and lined as by hand"
