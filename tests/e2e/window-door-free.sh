#!/usr/bin/env bash
# End to end: a window and a door standing free (in no wall), off the origin and turned 30 degrees,
# drawn through the 2D conversion dialog (a DXF of plain 2D objects, mode 3) and read back. Without
# a wall the frame is centred on the opening's own plane; a style's frame depth of 0 is a tenth of
# the window's smaller side, and 0.1 for a door, as their bodies take it.
#
# Each lies along u = (cos 30, sin 30) = (0.8660254, 0.5) from its corner O, across it
# n = (-0.5, 0.8660254): a point (x along, y across) of its own is O + x u + y n.
#   W: `window free 4 2 0 30 1.0 1.5`, style F frame 0.05, depth 0 -> 1.0 / 10 = 0.1 (y -+ 0.05).
#     Jamb (0..0.05, -0.05..0.05): (0, -0.05) = (4 + 0.025, 2 - 0.0433013) = (4.025, 1.956699),
#     (0.05, -0.05) = (4 + 0.0433013 + 0.025, 2 + 0.025 - 0.0433013) = (4.068301, 1.981699),
#     (0.05, 0.05) = (4.018301, 2.068301), (0, 0.05) = (3.975, 2.043301); jamb (0.95..1.0):
#     (4.847724, 2.431699), (4.891025, 2.456699), (4.841025, 2.543301), (4.797724, 2.518301)
#     (0.95 u = (0.8227241, 0.475)); glass (0.05, 0)-(0.95, 0) = (4.043301, 2.025)-(4.822724, 2.475).
#     It stands on no wall's base: no sill lines.
#   D: `door free 6 1 0 30 1.0 2.1`, style G frame 0.06, depth 0 -> 0.1. Jambs (0..0.06):
#     (6.025, 0.956699), (6.076962, 0.986699), (6.026962, 1.073301), (5.975, 1.043301); (0.94..1.0):
#     (6.839064, 1.426699), (6.891025, 1.456699), (6.841025, 1.543301), (6.789064, 1.513301). The
#     leaf, 1.0 - 2 x 0.06 = 0.88, hinges at (0.06, 0.05) and stands open at a right angle to
#     (0.06, 0.93): (6 + 0.0519615 - 0.465, 1 + 0.03 + 0.8054036) = (5.586962, 1.835404).
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need_ezdxf "the plan of a free window and door is not checked"
mkdir -p "$WORK/c/out"
cd "$WORK"
cat > s.scene << 'SCENE'
units metres
windowstyle F frameWidth=0.05 frameDepth=0 sashWidth=0.05
window free 4 2 0 30 1.0 1.5
doorstyle G frameWidth=0.06 frameDepth=0 sashWidth=0.05
door free 6 1 0 30 1.0 2.1
SCENE
scene_2d
"$py" - c/out/s-2d.dxf > check.txt 2>&1 << 'PY' || fail "$(cat check.txt)"
import sys
import ezdxf

r = lambda v: round(v, 6) + 0.0
rects, lines = [], []
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() == "LWPOLYLINE" and e.closed:
        rects.append(sorted((r(p[0]), r(p[1])) for p in e.get_points("xy")))
    elif e.dxftype() == "LINE":
        lines.append(sorted([(r(e.dxf.start.x), r(e.dxf.start.y)), (r(e.dxf.end.x), r(e.dxf.end.y))]))
want_rects = [[(4.025, 1.956699), (4.068301, 1.981699), (4.018301, 2.068301), (3.975, 2.043301)],
              [(4.847724, 2.431699), (4.891025, 2.456699), (4.841025, 2.543301), (4.797724, 2.518301)],
              [(6.025, 0.956699), (6.076962, 0.986699), (6.026962, 1.073301), (5.975, 1.043301)],
              [(6.839064, 1.426699), (6.891025, 1.456699), (6.841025, 1.543301), (6.789064, 1.513301)]]
want_lines = [[(4.043301, 2.025), (4.822724, 2.475)], [(5.586962, 1.835404), (6.026962, 1.073301)]]
want_rects = sorted(sorted(q) for q in want_rects)
problems = []
if sorted(rects) != want_rects:
    problems.append("frames %s, not %s" % (sorted(rects), want_rects))
if sorted(lines) != sorted(want_lines):
    problems.append("glass and leaf lines %s, not %s" % (sorted(lines), sorted(want_lines)))
print("\n".join(problems))
sys.exit(1 if problems else 0)
PY
echo "a free window and door, turned, drawn with frames a tenth of the window's smaller side and 0.1 deep"
