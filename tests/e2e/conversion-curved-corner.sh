#!/usr/bin/env bash
# End to end: a curved wall whose end meets a straight wall's end, converted through the 2D conversion
# dialog into a DXF and read back with python3-ezdxf: the two are joined as two straight walls at an
# L, each face running to its corner, no line across the joint, every line written once.
#
# By hand, in the frame P + X e + Y f (e turned by the row's angle): the straight wall from P - 4e to
# P, 0.30 thick, faces Y = -/+0.15; the curved one a quarter circle of radius r from P turning
# clockwise, its tangent at P at alpha from e, its centre O = P + r (sin alpha, -cos alpha), its left
# face the circle of r + 0.15 about O, its right face r - 0.15. The left faces meet where Y = 0.15
# crosses the circle of r + 0.15, the right faces where Y = -0.15 crosses that of r - 0.15, at the
# crossing nearer P: X = O.x - sqrt(R^2 - (Y - O.y)^2). r 3, alpha 90° at (20, 10): O = (3, 0), 3 -
# sqrt(9.9) = -0.146427 and 3 - sqrt(14.8) = 0.15395, so (19.853573, 10.15) and (20.15395, 9.85);
# r 5.7, alpha 60° (the walls at 120°) at (-35.5, 47.25) turned 30°: O = (4.936344, -2.85), in the
# frame (-0.085856, 0.15) and (0.087376, -0.15). At each corner exactly two written pieces end, the
# straight face and the curved face; nothing written has both ends near P (a line across the joint).
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the converted corner is not checked"

mkdir -p "$WORK/c/out"
# row: name radius alpha (degrees) x y turn (degrees)
rows="r3 3 90 20 10 0
r57 5.7 60 -35.5 47.25 30"
# The first run answers the notice about the unknown stored format; the later ones find it stored.
notice="@msgbox ok"
while read -r name r alpha x y turn; do
  "$py" - "$r" "$alpha" "$x" "$y" "$turn" > "$WORK/$name.scene" <<'PY'
import math, sys
r, alpha, x, y, turn = (float(v) for v in sys.argv[1:])
a, al = math.radians(turn), math.radians(alpha)
at = lambda X, Y: (x + X * math.cos(a) - Y * math.sin(a), y + X * math.sin(a) + Y * math.cos(a))
chord, n = al - math.pi / 4, r * math.sqrt(2)
print("units     metres")
print("wall %.10f %.10f %.10f %.10f 0.3 2.5" % (at(-4, 0) + (x, y)))
print("wall %.10f %.10f %.10f %.10f 0.3 2.5 %.17f" % ((x, y) + at(n * math.cos(chord), n * math.sin(chord)) +
                                                     (-math.tan(math.pi / 8),)))
PY
  "$PRODUCT/Bin/kvmksample" "$WORK/$name.scene" "$WORK/c/out/$name.dwg" > /dev/null || fail "the $name scene was not built"
  cat > "$WORK/$name.kvs" <<KVS
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\\out\\$name.dwg
$notice
@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\\out\\$name.dxf"; ok }
ZEVA_2DCONVERSIONS
@close
KVS
  korvex --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" > "$WORK/$name.out" 2> "$WORK/$name.err" \
    || fail "the $name conversion failed: $(cat "$WORK/$name.err")"
  [ -s "$WORK/c/out/$name.dxf" ] || fail "no $name DXF written: $(cat "$WORK/$name.txt")"
  notice=""

  "$py" - "$WORK/c/out/$name.dxf" "$r" "$alpha" "$x" "$y" "$turn" > "$WORK/$name.check" 2>&1 <<'PY' || fail "$name: $(cat "$WORK/$name.check")"
import collections, math, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
r, alpha, x, y, turn = (float(v) for v in sys.argv[2:])
a, al = math.radians(turn), math.radians(alpha)
at = lambda X, Y: (x + X * math.cos(a) - Y * math.sin(a), y + X * math.sin(a) + Y * math.cos(a))
ox, oy = r * math.sin(al), -r * math.cos(al)
corner = lambda Y, R: at(ox - math.sqrt(R * R - (Y - oy) ** 2), Y)
corners = {"left": corner(0.15, r + 0.15), "right": corner(-0.15, r - 0.15)}
problems = []
# Every written piece (lines, polyline segments, arcs) by its two ends.
R5 = lambda v: round(v, 5) + 0.0
pieces = []
for e in doc.modelspace():
    t = e.dxftype()
    if t == "LINE":
        pieces.append(("line", (e.dxf.start[0], e.dxf.start[1]), (e.dxf.end[0], e.dxf.end[1])))
    elif t == "LWPOLYLINE":
        pts = list(e.get_points("xyb"))
        n = len(pts) if e.closed else len(pts) - 1
        for k in range(n):
            p, q = pts[k], pts[(k + 1) % len(pts)]
            pieces.append(("segment %.6f" % p[2], (p[0], p[1]), (q[0], q[1])))
    elif t == "ARC":
        # Its ends in world coordinates (an arc may be written in a turned-over coordinate system).
        p, q = e.start_point, e.end_point
        pieces.append(("arc %.6f" % e.dxf.radius, (p[0], p[1]), (q[0], q[1])))
keys = collections.Counter((k, tuple(sorted([(R5(p[0]), R5(p[1])), (R5(q[0]), R5(q[1]))]))) for k, p, q in pieces)
twice = [k for k, n in keys.items() if n > 1]
if twice:
    problems.append("written twice: %s" % twice[:4])
near = lambda p, q, d: math.hypot(p[0] - q[0], p[1] - q[1]) <= d
across = [(k, p, q) for k, p, q in pieces if near(p, (x, y), 0.4) and near(q, (x, y), 0.4)]
if across:
    problems.append("written across the joint: %s" % across)
for side, c in corners.items():
    ending = [k for k, p, q in pieces if near(p, c, 1e-5) or near(q, c, 1e-5)]
    if len(ending) != 2:
        problems.append("%s corner (%.6f, %.6f): %d pieces end there (%s), not 2" % (side, c[0], c[1], len(ending), ending))
print("\n".join(problems) if problems else "%d pieces once, corners (%.6f, %.6f) and (%.6f, %.6f) closed" %
      ((len(pieces),) + corners["left"] + corners["right"]))
sys.exit(1 if problems else 0)
PY
  echo "$name: $(cat "$WORK/$name.check")"
done <<< "$rows"
