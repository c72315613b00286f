#!/usr/bin/env bash
# End to end: corner windows of a shaped outline, placed by the scene tool's cornerwindow line at
# the corner of two straight walls 0.30 thick and 2.75 high, taken off through the building-part
# workbook: on "Wände" each leg is deducted from its own wall (the window's row below the wall's
# "Bauteilfläche", its leg's length and the window's height), on "Fenster" the window once with the
# outline of both its legs, unfolded where the glass turns at the joint.
# The walls are mitred through the inner and outer corners, so the leg's hole is cut at the mitre:
# on the outer face it shows the whole leg's outline and the corner open past the joint to the outer
# corner (0.15 swept at the outline's height on the joint's line, h0), on the inner face the outline
# less the strip 0.15 (half the wall) next to the corner; a leg is deducted by the mean of its two
# faces, i.e. the outline less half that strip plus 0.15 h0 / 2 = 0.075 h0. Each leg has the window's outline at its own width, the joint at
# its end. By hand (h(x) the outline's height over its sill, x from the leg's far jamb):
#   A at the origin, A (0, 0)-(8, 0) ends where B (8, 0)-(8, 6) starts; half disc (code 2) of the
#     radius min(W / 2, H), sill 0.9, H 1.6, legs 3.0 / 2.6: radii 1.5 / 1.3, outlines pi r^2 / 2 =
#     3.534292 / 2.654646; the strip is half the circle's segment of height 0.15, r^2 acos((r -
#     0.15) / r) - (r - 0.15) sqrt(2 r 0.15 - 0.15^2), halved: 0.066067 / 0.061358; deducted
#     3.534292 - 0.033033 = 3.501258 -> 3.50 and 2.654646 - 0.030679 = 2.623967 -> 2.62 (the arc
#     meets the joint in a point, h0 0).
#   B off the origin, A (100, 50)-(108, 50), B (108, 50)-(108, 56); trapezoid (code 6) rise 0.5, H
#     1.6, legs 2.0 / 2.2 (the head falling towards the corner: h = 1.6 - 0.5 x / W): outlines W (1.6
#     - 0.25) = 2.70 / 2.97; strips int_{W-0.15}^{W} h = 0.240 - 0.25 (W^2 - (W - 0.15)^2) / W =
#     0.167813 / 0.167557; h0 1.1 adds 0.0825: deducted 2.70 - 0.083906 + 0.0825 = 2.698594 -> 2.70,
#     2.97 - 0.083778 + 0.0825 = 2.968722 -> 2.97 (before, the outer face stopping at the joint:
#     2.616094 / 2.886222).
#   C turned 30 degrees at (-50, 20): A starts there (8 long at 30 degrees), B (6 long) ends there
#     coming from 120 degrees; peak (code 10) rise 0.6, H 1.8, legs 2.4 / 2.0: outlines W (1.8 -
#     0.6) + W 0.6 / 2 = 3.60 / 3.00; strips 0.15 x 1.2 + (0.6 / (W / 2)) 0.15^2 / 2 = 0.185625 /
#     0.186750; h0 1.2 adds 0.09: deducted 3.6 - 0.092813 + 0.09 = 3.597188 -> 3.60 and 3.0 -
#     0.093375 + 0.09 = 2.996625 -> 3.00 (before 3.507188 / 2.906625).
# Each leg's volume ("Volumen") is its outline through the wall, cut at the plane halving the
# corner: on the inner half at the depth s from the baseline it takes off the strip S(s) =
# int_{W-s}^{W} h next to the corner; on the outer half the hole runs on past the joint to that
# plane (no post of wall stands in the corner), at the depth s s more at the outline's height at the
# joint h0, 0.15^2 / 2 h0 = 0.01125 h0 in all: V = 0.30 x outline - int_0^0.15 S(s) ds + 0.01125 h0.
#   A: S is the half segment of height s, and int_0^c S = (r^2 - (r - c)^2)^(3/2) / 3 - (r - c) S(c)
#     (the order of integration swapped): 0.003981 (r 1.5) and 0.003700 (r 1.3); the arc meets the
#     joint in a point (h0 0); V 1.060288 - 0.003981 = 1.056306 -> 1.06 and 0.796394 - 0.003700 =
#     0.792693 -> 0.79.
#   B: h(W - u) = 1.1 + 0.5 u / W, S = 1.1 s + 0.25 s^2 / W, int = 0.012375 + 0.00028125 / W, h0 1.1
#     adds 0.012375; V 0.81 - 0.012516 + 0.012375 = 0.809859 -> 0.81 and 0.891 - 0.012503 + 0.012375
#     = 0.890872 -> 0.89 (with the post: 0.797484 / 0.878497).
#   C: h(W - u) = 1.2 + 1.2 u / W, S = 1.2 s + 0.6 s^2 / W, int = 0.0135 + 0.000675 / W, h0 1.2 adds
#     0.0135; V 1.08 - 0.013781 + 0.0135 = 1.079719 -> 1.08 and 0.9 - 0.013838 + 0.0135 = 0.899663
#     -> 0.90 (with the post: 1.066219 / 0.886163).
#   D: A's half disc again, 1.5 high: its radius min(3.0 / 2, 1.5) is the same 1.5, so every figure
#     of D is A's, and its plan B's piece (207.85, 2.590151)-(208.15, 6).
# Before, the first wall took the whole prism (0.30 x outline) and the second wall nothing.
# Before, the half disc's legs were measured on the modeler's chords (32 a turn) on the inner face, and in B on
# the outer one too: (3.534292 + 3.448659) / 2 -> 3.49, (2.637621 + 2.578840) / 2 -> 2.61.
# Reveals ("Innenlaibung" / "Außenlaibung" on the wall's row): each leg's hole is lined on its sill,
# head and free jamb, none on the mitre or across the joint (the glass turns there); the frame (0.10
# deep on the middle) leaves 0.10 of each half of the wall, the half below the wall's middle (the
# corner's outer side, where the leg stands whole) inner, the mitred one outer, where the leg ends y
# short of the joint at the depth y from the middle (y 0.05 .. 0.15).
#   A, D: inner 0.1 (W + pi r): 0.771239 -> 0.77 (W 3.0, r 1.5) and 0.668407 -> 0.67 (2.6, 1.3); outer
#     int (W - y) + r (pi - acos(1 - y / r)) dy = 0.1 W - 0.01 + 0.1 pi r - r^2 (G(1 - 0.05 / r) - G(1 -
#     0.15 / r)), G(u) = u acos u - sqrt(1 - u^2): 0.29 + 0.471239 - 0.054491 = 0.706748 -> 0.71 and
#     0.25 + 0.408407 - 0.050775 = 0.607632 -> 0.61.
#   B: head k = sqrt(1 + (0.5 / W)^2) per metre along, free jamb 1.6: inner 0.1 (W (1 + k) + 1.6) =
#     0.566155 -> 0.57 (W 2.0, k 1.030776) and 0.605610 -> 0.61 (2.2, 1.025501); outer (0.1 W - 0.01)
#     (1 + k) + 0.16 = 0.545847 -> 0.55 and 0.585355 -> 0.59.
#   C: each slope s = sqrt((W / 2)^2 + 0.6^2), free jamb 1.2: inner 0.1 (W + 2 s + 1.2) = 0.628328 ->
#     0.63 (W 2.4, s 1.341641) and 0.553238 -> 0.55 (2.0, 1.166190); outer, the slope at the joint cut
#     y short: 0.1 W - 0.01 + 0.1 s + (0.1 W / 2 - 0.01) 2 s / W + 0.12 = 0.607148 -> 0.61 and
#     0.531576 -> 0.53.
# Before, only B's legs had reveals (0.66 / 0.80 and 0.70 / 0.84, the joint's faces among them): the
# modeler's hole of the others came out empty or refused the frame's subtraction.
# "Fenster", the window as a whole: each leg's outline at its own length (the joint at the same end
# of both), their areas added; the outline unfolded at the joint, where both legs' jambs stand on one
# line and the glass turns over the shorter one (h0 each), so the perimeter is both legs' outlines
# less twice that jamb: P = P1 + P2 - 2 h0.
#   A, D: 3.534292 + 2.654646 = 6.188938 -> 6.19; (3.0 + 1.5 pi) + (2.6 + 1.3 pi) = 7.712389 +
#     6.684071 = 14.396460 -> 14.40 (the half discs meet the joint in a point, h0 0).
#   B: 2.70 + 2.97 = 5.67; (2.0 + 1.6 + 1.1 + sqrt(2.0^2 + 0.5^2)) + (2.2 + 1.6 + 1.1 + sqrt(2.2^2 +
#     0.5^2)) - 2 x 1.1 = 6.761553 + 7.156103 - 2.2 = 11.717656 -> 11.72.
#   C: 3.60 + 3.00 = 6.60; (2.4 + 2 x 1.2 + 2 sqrt(1.2^2 + 0.6^2)) + (2.0 + 2 x 1.2 + 2 sqrt(1.0^2 +
#     0.6^2)) - 2 x 1.2 = 7.483282 + 6.732381 - 2.4 = 11.815663 -> 11.82.
#   Before, the first leg alone: 3.53 / 7.71, 2.70 / 6.76, 3.60 / 7.48.
# The XML's Window element states the same (Area, Circumference), and both bills (GAEB 2000 and DA
# XML, three decimals) the style's sum: 6.189 / 14.396, 5.670 / 11.718, 6.600 / 11.816.
# The walls' own areas stay 8 x 2.75 = 22.00 and 6 x 2.75 = 16.50.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road" "$WORK/c/out"
cat > "$WORK/corners.scene" <<'SCENE'
units metres
wall 0 0 8 0 0.30 2.75
wall 8 0 8 6 0.30 2.75
cornerwindow 1 2 3.0 2.6 0.9 1.6 halfround
wall 100 50 108 50 0.30 2.75
wall 108 50 108 56 0.30 2.75
cornerwindow 3 4 2.0 2.2 0.9 1.6 trapezoid 0.5
wall -50 20 -43.071796769724491 24 0.30 2.75
wall -53 25.196152422706632 -50 20 0.30 2.75
cornerwindow 5 6 2.4 2.0 0.9 1.8 peakpentagon 0.6
wall 200 0 208 0 0.30 2.75
wall 208 0 208 6 0.30 2.75
cornerwindow 7 8 3.0 2.6 0.9 1.5 halfround
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/corners.scene" "$WORK/c/road/corners.dwg" > /dev/null || fail "the drawing was not built"
bp_files corners all
bp_bills corners Ecke
python3 - "$book" "$(dirname "$0")" "$WORK" <<'PY' || fail "the corner windows' legs are not deducted from and lined in their walls, or the windows not stated whole, as by hand"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
walls = xlsxcells.sheet_cells(sys.argv[1], "Wände")
rows = sorted({r for (_, r) in walls})
bad = []
def near(value, want):
    return isinstance(value, float) and abs(value - xlsxcells.shown(want)) <= 1e-6
# window (style), leg, height, its wall's length, the deduction, its volume
legs = [
    ("Eckfenster 1", 3.0, 1.6, 8.0, 3.501258, 1.056306), ("Eckfenster 1", 2.6, 1.6, 6.0, 2.623967, 0.792693),
    ("Eckfenster 2", 2.0, 1.6, 8.0, 2.698594, 0.809859), ("Eckfenster 2", 2.2, 1.6, 6.0, 2.968722, 0.890872),
    ("Eckfenster 3", 2.4, 1.8, 8.0, 3.597188, 1.079719), ("Eckfenster 3", 2.0, 1.8, 6.0, 2.996625, 0.899663),
    ("Eckfenster 4", 3.0, 1.5, 8.0, 3.501258, 1.056306), ("Eckfenster 4", 2.6, 1.5, 6.0, 2.623967, 0.792693),
]
# Each leg's reveals (inner / outer) on its wall's row, by hand in the comment above.
reveals = {
    ("Eckfenster 1", 3.0): (0.771239, 0.706748), ("Eckfenster 1", 2.6): (0.668407, 0.607632),
    ("Eckfenster 2", 2.0): (0.566155, 0.545847), ("Eckfenster 2", 2.2): (0.605610, 0.585355),
    ("Eckfenster 3", 2.4): (0.628328, 0.607148), ("Eckfenster 3", 2.0): (0.553238, 0.531576),
    ("Eckfenster 4", 3.0): (0.771239, 0.706748), ("Eckfenster 4", 2.6): (0.668407, 0.607632),
}
for style, leg, height, length, area, volume in legs:
    found = [r for r in rows if walls.get(("H", r)) == "Fenster1_" + style and walls.get(("L", r)) == leg
             and walls.get(("M", r)) == height]
    if len(found) != 1:
        bad.append("%d rows of %s's leg %.2f" % (len(found), style, leg))
        continue
    r = found[0]
    wall = max(w for w in rows if w < r and walls.get(("H", w)) == "Bauteilfläche")
    if walls.get(("L", wall)) != length or not near(walls.get(("N", wall)), length * 2.75):
        bad.append("%s's leg %.2f is not below a wall %.2f long of %.2f m2: %r %r" %
                   (style, leg, length, length * 2.75, walls.get(("L", wall)), walls.get(("N", wall))))
    if not near(walls.get(("N", r)), -area):
        bad.append("%s's leg %.2f deducts %r, not %.6f" % (style, leg, walls.get(("N", r)), -area))
    if not near(walls.get(("P", r)), -volume):
        bad.append("%s's leg %.2f deducts %r m3, not %.6f" % (style, leg, walls.get(("P", r)), -volume))
    inner, outer = reveals[(style, leg)]
    if not near(walls.get(("R", wall)), inner) or not near(walls.get(("S", wall)), outer):
        bad.append("%s's leg %.2f: its wall's reveals are %r / %r, not %.6f / %.6f" %
                   (style, leg, walls.get(("R", wall)), walls.get(("S", wall)), inner, outer))
# The whole window, both legs (by hand in the comment above), in the workbook, the XML and both bills.
import xml.etree.ElementTree as ET
from decimal import Decimal as D
from gaebsums import ply_sums, read_bill
whole = (("Eckfenster 1", 6.188938, 14.396460), ("Eckfenster 2", 5.67, 11.717656),
         ("Eckfenster 3", 6.60, 11.815663), ("Eckfenster 4", 6.188938, 14.396460))
windows = xlsxcells.sheet_cells(sys.argv[1], "Fenster")
xml = {w.get("Style"): w for w in ET.parse(sys.argv[3] + "/c/out/corners_btm.xml").getroot().iter("Window")}
bills = {ext: ply_sums(read_bill(sys.argv[3] + "/c/out/Gaeb/corners_btm." + ext)) for ext in ("p81", "x81")}
for style, area, perimeter in whole:
    found = [r for r in sorted({r for (_, r) in windows}) if windows.get(("B", r)) == style]
    if len(found) != 1 or not near(windows.get(("L", found[0])), area) or \
            not near(windows.get(("M", found[0])), perimeter):
        bad.append("%s is not listed once on Fenster with %.6f m2, %.6f m: %r" %
                   (style, area, perimeter, [[windows.get((c, r)) for c in "LM"] for r in found]))
    w = xml.get(style)
    if w is None or float(w.get("Area")) != round(area, 2) or float(w.get("Circumference")) != round(perimeter, 2):
        bad.append("%s: the XML's window states %r, not %.2f m2, %.2f m" %
                   (style, None if w is None else (w.get("Area"), w.get("Circumference")), area, perimeter))
    for ext, sums in bills.items():
        got = sums.get(style, {})
        want = (D("%.3f" % area), D("%.3f" % perimeter))
        if (got.get("Fläche"), got.get("Umfang")) != want:
            bad.append("%s: the %s bill states %r, not %s m2, %s m" % (style, ext, got, want[0], want[1]))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "corner windows of a shaped outline: each leg deducted from its wall, each window stated whole, as by hand"

# In plan (the 2D conversion's DXF read back): the wall a window turns into is cut for its leg from
# the corner, through the wall, so its piece runs from the leg's end (the joint + leg along the wall)
# to the wall's far end, 0.15 on either side of its baseline; where the cut plane crosses the
# straight jambs of the trapezoid and the peak, the first wall's piece ends at the far jamb, the
# corner less the leg. Before, the second wall was drawn whole through the window's leg.
#   A: the second wall loses the leg's own outline, so the cut plane (1.0, 0.1 above the sill)
#     crosses the half disc (r 1.3) on the arc: the hole takes the arc on 32 chords a turn, as a
#     straight window's does, and the first chord from the sill rises at 90 - 5.625 degrees, so
#     at 0.1 it stands 0.1 tan 5.625 = 0.009849 in from the jamb: B's piece
#     (7.85, 2.590151)-(8.15, 2.590151)-(8.15, 6)-(7.85, 6). (The leg's box gave 2.6.) D alike.
#   B: A's (100, 49.85)-(106, 50.15), B's (107.85, 52.2)-(108.15, 56).
#   C: A from P (-50, 20) along d (cos 30, sin 30), its piece from P + 2.4 d to P + 8 d, +-0.15 (-sin 30,
#     cos 30); B from S (-53, 25.196152) to P, its piece from S to P + 2.0 (-0.5, 0.866025), +-0.15
#     (0.866025, 0.5).
need_ezdxf "the corner windows' plan is not checked"
mkdir -p "$WORK/c/out"
cp "$WORK/c/road/corners.dwg" "$WORK/c/out/corners.dwg"
cat > "$WORK/plan.kvs" <<'KVS'
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\out\corners.dwg
@msgbox ok
@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\out\corners.dxf"; ok }
ZEVA_2DCONVERSIONS
@close
KVS
korvex --script "$WORK/plan.kvs" --transcript "$WORK/plan.txt" > /dev/null 2> "$WORK/plan.err" \
  || fail "the conversion failed: $(cat "$WORK/plan.err")"
[ -s "$WORK/c/out/corners.dxf" ] || fail "no DXF written: $(cat "$WORK/plan.txt")"
"$py" - "$WORK/c/out/corners.dxf" <<'PY' || fail "the corner windows' legs are not cut and drawn in plan as by hand"
import math, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
rings = [[(p[0], p[1]) for p in e.get_points("xy")] for e in doc.modelspace().query("LWPOLYLINE") if e.closed]
def piece(a, b, n):
    """The corners of a wall's piece from a to b on the baseline, 0.15 along n on either side."""
    return [(p[0] + s * 0.15 * n[0], p[1] + s * 0.15 * n[1]) for p in (a, b) for s in (1, -1)]
c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
P, S = (-50.0, 20.0), (-53.0, 25.196152422706632)
at = lambda base, d, t: (base[0] + d[0] * t, base[1] + d[1] * t)
wanted = {
    "A: B from the leg": piece((8, 2.6 - 0.1 * math.tan(math.pi / 32)), (8, 6), (1, 0)),
    "B: A to the far jamb": piece((100, 50), (106, 50), (0, 1)),
    "B: B from the leg": piece((108, 52.2), (108, 56), (1, 0)),
    "C: A from the far jamb": piece(at(P, (c, s), 2.4), at(P, (c, s), 8), (-s, c)),
    "C: B to the leg": piece(S, at(P, (-0.5, c), 2.0), (c, 0.5)),
    "D: B from the leg": piece((208, 2.6 - 0.1 * math.tan(math.pi / 32)), (208, 6), (1, 0)),
}
bad = []
for name, corners in wanted.items():
    hits = [r for r in rings if len(r) == 4 and
            all(min(math.hypot(p[0] - q[0], p[1] - q[1]) for q in r) <= 1e-4 for p in corners)]
    if len(hits) != 1:
        bad.append("%s: %d closed pieces with the corners %s" % (name, len(hits), corners))
# The second wall's leg is drawn as the window is in its first wall: from the joint J along the
# second wall (d) for the leg's length L, the glass on the baseline between the frames 0.05 wide at
# either jamb, J + 0.05 d to J + (L - 0.05) d, and a sill on each face, J +- 0.15 n to J + L d +- 0.15 n.
lines = [((e.dxf.start[0], e.dxf.start[1]), (e.dxf.end[0], e.dxf.end[1])) for e in doc.modelspace().query("LINE")]
def drawn(a, b):
    return sum(1 for p, q in lines if (math.dist(p, a) <= 1e-4 and math.dist(q, b) <= 1e-4) or
               (math.dist(p, b) <= 1e-4 and math.dist(q, a) <= 1e-4))
for name, J, d, L in (("A", (8, 0), (0, 1), 2.6), ("B", (108, 50), (0, 1), 2.2), ("C", P, (-0.5, c), 2.0),
                      ("D", (208, 0), (0, 1), 2.6)):
    n = (-d[1], d[0])
    wanted = [("glass", at(J, d, 0.05), at(J, d, L - 0.05))]
    wanted += [("sill", at(at(J, n, side), d, 0.0), at(at(J, n, side), d, L)) for side in (0.15, -0.15)]
    for what, a, b in wanted:
        if drawn(a, b) != 1:
            bad.append("%s: the second wall's leg has %d %s lines %s-%s" % (name, drawn(a, b), what, a, b))
# The frame (0.05 wide, 0.10 deep on each wall's middle) at the joint is drawn once, as the corner post
# J + 0.05 (+-d1 +-d2) (d1 along the first leg, d2 along the second, square to each other), parted at the
# mitre from J - 0.05 (d1 + d2) to J + 0.05 (d1 + d2): the first leg's piece is the triangle of that
# mitre and J + 0.05 (d1 - d2), the second leg's that of the mitre and J + 0.05 (d2 - d1). These two are
# the only closed lines within 0.1 of J. Before, each leg drew its rectangle 0.05 along its own wall
# from J: both covered the inner quarter of the post, neither its outer one.
for name, J, d1, d2 in (("A", (8, 0), (-1, 0), (0, 1)), ("B", (108, 50), (-1, 0), (0, 1)),
                        ("C", P, (c, s), (-0.5, c)), ("D", (208, 0), (-1, 0), (0, 1))):
    point = lambda a, b: (J[0] + 0.05 * (a * d1[0] + b * d2[0]), J[1] + 0.05 * (a * d1[1] + b * d2[1]))
    mitre = [point(1, 1), point(-1, -1)]
    near = [r for r in rings if all(math.dist(p, J) <= 0.1 for p in r)]
    for leg, third in (("first", point(1, -1)), ("second", point(-1, 1))):
        want = mitre + [third]
        hits = [r for r in near if len(r) == 3 and all(min(math.dist(p, q) for q in r) <= 1e-4 for p in want)]
        if len(hits) != 1:
            bad.append("%s: the %s leg's frame at the joint is not the triangle %s: %s" % (name, leg, want, near))
    if len(near) != 2:
        bad.append("%s: %d closed lines at the joint, not the two halves of the post: %s" % (name, len(near), near))
    # Where the outline meets the joint in an edge up to above the cut (B's trapezoid 1.1 high
    # there, C's peak 1.2; the cut 0.1 above the sill) no wall stands in the box where the walls
    # cross (0.30 x 0.30 about J): no wall outline or hatch holds any of J + 0.1 (+-d1 +-d2), beyond
    # the frame's post (0.05 about J). Before, each wall's mitred end past the joint stood there as a
    # post 0.15 x 0.15 on the corner's outer side. The half discs of A and D meet the joint in a
    # point: at the cut their holes stop short of it and the walls meet there as at any corner.
    if name not in ("B", "C"):
        continue
    inside = lambda q, poly: sum(1 for i in range(len(poly))
                                 if (poly[i][1] > q[1]) != (poly[i - 1][1] > q[1]) and
                                 q[0] < poly[i - 1][0] + (q[1] - poly[i - 1][1]) * (poly[i][0] - poly[i - 1][0]) /
                                 (poly[i][1] - poly[i - 1][1])) % 2 == 1
    hatches = [[(v[0], v[1]) for v in path.vertices] for h in doc.modelspace().query("HATCH")
               for path in h.paths if hasattr(path, "vertices")]
    for a, b in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
        q = (J[0] + 0.1 * (a * d1[0] + b * d2[0]), J[1] + 0.1 * (a * d1[1] + b * d2[1]))
        held = [r for r in rings + hatches if len(r) >= 3 and inside(q, r)]
        if held:
            bad.append("%s: wall drawn in the corner at %s: %s" % (name, q, held))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "corner windows of a shaped outline: each leg cut from its wall and drawn in plan as by hand"
