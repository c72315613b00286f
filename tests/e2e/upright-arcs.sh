#!/usr/bin/env bash
# End to end: arcs and circles that do not lie in plan (a section's arcs from outside, a circle on
# a roof face, an arc with a downward normal) keep their plane through LIST, MOVE and the saved
# DXF (read back with python3-ezdxf). The plane's axes are the arbitrary-axis rule's: for a normal
# N whose x and y are not both below 1/64, x = Z × N and y = N × x; otherwise x = Y × N.
#   side:    N (1, 0, 0), x (0, 1, 0), y (0, 0, 1); about (10, 20, 5), r 2, 0 .. 90°: from
#            (10, 22, 5) to (10, 20, 7), its middle (10, 20 + √2, 5 + √2); box of its ends;
#            length 2 × pi / 2 = 3.14.
#   section: N (0, -1, 0), x (1, 0, 0), y (0, 0, 1); about (-300, 450, 3), r 1.5, 0 .. 180°: from
#            (-298.5, 450, 3) over its crown (-300, 450, 4.5) to (-301.5, 450, 3); length 4.71.
#   roof:    a circle, N (0, 0.6, 0.8) (a face at 36.87°), about (5, 5, 5), r 1: along each axis
#            it reaches r √(1 - n_i²) = 1, 0.8, 0.6, so its box is (4, 4.2, 4.4) .. (6, 5.8, 5.6);
#            length 2 pi = 6.28, area pi = 3.14.
#   down:    N (0, 0, -1), x (-1, 0, 0): about (3, 4, 0), r 1, 315° .. 45° runs from
#            (3 - cos 315°, 4 + sin 315°) = (2.29, 3.29) through angle 0 at (2, 4) to (2.29, 4.71):
#            its box (2, 3.29) .. (2.29, 4.71), not out to x 4; length pi / 2 = 1.57.
# MOVE by (100, -50, 3) shifts every figure by that; before, the section's arcs were laid flat
# into plan by the move. An arc in plan comes out of a move with its normal up, as every plan
# arc does: the downward one then runs the other way, from (102.29, -45.29) to (102.29, -46.71).
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the arcs out of plan are not checked"
mkdir -p "$WORK/c/in" "$WORK/c/out"

"$py" - "$WORK/c/in/arcs.dxf" <<'PY'
import sys, ezdxf
from ezdxf.math import OCS
doc = ezdxf.new("R2010")
msp = doc.modelspace()
def ocs_point(n, p):
    return OCS(n).from_wcs(p)
for n, c, r, a0, a1 in (((1, 0, 0), (10, 20, 5), 2, 0, 90), ((0, -1, 0), (-300, 450, 3), 1.5, 0, 180),
                        ((0, 0, -1), (3, 4, 0), 1, 315, 45)):
    msp.add_arc(ocs_point(n, c), r, a0, a1, dxfattribs={"extrusion": n})
msp.add_circle(ocs_point((0, 0.6, 0.8), (5, 5, 5)), 1, dxfattribs={"extrusion": (0, 0.6, 0.8)})
doc.saveas(sys.argv[1])
PY

cat > "$WORK/arcs.kvs" <<'KVS'
@open C:\in\arcs.dxf
LIST
@select all

MOVE
@select all

0,0,0
100,-50,3
@saveas C:\out\moved.dxf
LIST
@select all

KVS
korvex --script "$WORK/arcs.kvs" > "$WORK/arcs.out" 2> "$WORK/arcs.err" || fail "the arcs: $(cat "$WORK/arcs.err")"

# The boxes and lengths LIST gives, before and after the move, in the drawing's order.
grep -E '^  (extents|length|area) ' "$WORK/arcs.out" > "$WORK/listed.txt"
cat > "$WORK/want.txt" <<'LISTED'
  extents (10.00, 20.00, 5.00) to (10.00, 22.00, 7.00)
  length 3.14
  extents (-301.50, 450.00, 3.00) to (-298.50, 450.00, 4.50)
  length 4.71
  extents (2.00, 3.29, 0.00) to (2.29, 4.71, 0.00)
  length 1.57
  extents (4.00, 4.20, 4.40) to (6.00, 5.80, 5.60)
  length 6.28
  area 3.14
  extents (110.00, -30.00, 8.00) to (110.00, -28.00, 10.00)
  length 3.14
  extents (-201.50, 400.00, 6.00) to (-198.50, 400.00, 7.50)
  length 4.71
  extents (102.00, -46.71, 3.00) to (102.29, -45.29, 3.00)
  length 1.57
  extents (104.00, -45.80, 7.40) to (106.00, -44.20, 8.60)
  length 6.28
  area 3.14
LISTED
diff "$WORK/want.txt" "$WORK/listed.txt" > "$WORK/list.diff" || fail "LIST: $(cat "$WORK/list.diff")"

# The saved arcs in world points: start, middle and end (circles their centre and normal).
"$py" - "$WORK/c/out/moved.dxf" > "$WORK/saved.txt" <<'PY'
import math, sys, ezdxf
from ezdxf.math import OCS
def w(p):
    return "(%.6f, %.6f, %.6f)" % tuple(0.0 if abs(v) < 5e-7 else v for v in p)
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    ocs = OCS(e.dxf.extrusion)
    c, r = e.dxf.center, e.dxf.radius
    if e.dxftype() == "ARC":
        a0 = e.dxf.start_angle
        sweep = (e.dxf.end_angle - a0) % 360 or 360
        pts = [ocs.to_wcs((c[0] + r * math.cos(math.radians(a)), c[1] + r * math.sin(math.radians(a)), c[2]))
               for a in (a0, a0 + sweep / 2, a0 + sweep)]
        print("arc " + " ".join(w(p) for p in pts))
    elif e.dxftype() == "CIRCLE":
        print("circle %s r %.6f normal %s" % (w(ocs.to_wcs(c)), r, w(e.dxf.extrusion)))
PY
cat > "$WORK/want-saved.txt" <<'SAVED'
arc (110.000000, -28.000000, 8.000000) (110.000000, -28.585786, 9.414214) (110.000000, -30.000000, 10.000000)
arc (-198.500000, 400.000000, 6.000000) (-200.000000, 400.000000, 7.500000) (-201.500000, 400.000000, 6.000000)
arc (102.292893, -45.292893, 3.000000) (102.000000, -46.000000, 3.000000) (102.292893, -46.707107, 3.000000)
circle (105.000000, -45.000000, 8.000000) r 1.000000 normal (0.000000, 0.600000, 0.800000)
SAVED
diff "$WORK/want-saved.txt" "$WORK/saved.txt" > "$WORK/saved.diff" || fail "the saved DXF: $(cat "$WORK/saved.diff")"
echo "upright arcs: LIST and the saved DXF agree by hand"
