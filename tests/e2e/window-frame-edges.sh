#!/usr/bin/env bash
# End to end: the plan of a window whose style gives its frame no depth, and of low windows whose
# frame is wide, drawn through the 2D conversion dialog (a DXF of plain 2D objects, mode 3) and
# read back. The plan is a cut through the window's body, so it shows the body's frame.
#
# Wall (2, 3)-(10, 3), 0.30 thick (faces y 2.85 / 3.15, middle 3), 2.50 high. Styles:
#   D frame 0.05, depth 0, sash 0.05: the frame as deep as the wall;
#   E frame 0.30, depth 0.10: twice the frame (0.60) is more than a 0.40 high window, so the frame
#     leaves no hole in the body, which is one block 1.20 wide: in plan both jambs reach the
#     middle, and there is no glass;
#   F frame 0.15, depth 0.10, sash 0.04: twice the frame (0.30) leaves a hole 0.10 high, the plan
#     as for any window.
# Windows (offset, sill, width x height, style): W1 1, 0.9, 1.0 x 1.2, D; W2 4, 1.8, 1.2 x 0.4, E;
# W3 6, 1.8, 1.2 x 0.4, F. By hand (x = 2 + offset):
#   W1 jambs x 3.00..3.05 and 3.95..4.00, y 2.85..3.15; glass 3.05..3.95 on y 3
#   W2 jambs x 6.00..6.60 and 6.60..7.20, y 3 -+ 0.05 = 2.95..3.05; no glass line
#   W3 jambs x 8.00..8.15 and 9.05..9.20, y 2.95..3.05; glass 8.15..9.05 on y 3
#   each window's sill lines on both faces, y 2.85 and 3.15, over its whole width.
# Doors show the frame their body has the same way. Wall (2, 6)-(10, 6), 0.30 thick (faces 5.85 /
# 6.15); doors 1.0 x 2.1, frame 0.06: G1 at offset 1, style G of frame depth 0.12; H1 at offset 3,
# style H of frame depth 0 (as deep as the wall). The leaf, 1.0 - 2 x 0.06 = 0.88 wide, hinges at
# the left jamb's inner edge on its +y face and stands open at a right angle:
#   G1 jambs x 3.00..3.06 and 3.94..4.00, y 6 -+ 0.06 = 5.94..6.06; leaf (3.06, 6.06)-(3.06, 6.94)
#   H1 jambs x 5.00..5.06 and 5.94..6.00, y 5.85..6.15; leaf (5.06, 6.15)-(5.06, 7.03)
# A door's frame is a closed ring as a window's (the body has a bottom member), so a low, wide door
# follows the window's rule: J1 at offset 5.5, 2.4 x 1.0, style J of frame 0.60, depth 0.12: twice
# the frame (1.20) reaches the height 1.0, the body is one block, and in plan
#   J1 jambs x 7.50..8.70 and 8.70..9.90, y 5.94..6.06; no leaf (before: jambs 7.50..8.10 and
#   9.30..9.90 with a leaf 1.20 wide)
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need_ezdxf "the plan of frames without depth and of wide frames is not checked"
mkdir -p "$WORK/c/out"
cd "$WORK"
cat > s.scene << 'SCENE'
units metres
wall 2 3 10 3 0.3 2.5
windowstyle D frameWidth=0.05 frameDepth=0 sashWidth=0.05
window 1 1 0.9 1.0 1.2
windowstyle E frameWidth=0.3 frameDepth=0.1 sashWidth=0.05
window 1 4 1.8 1.2 0.4
windowstyle F frameWidth=0.15 frameDepth=0.1 sashWidth=0.04
window 1 6 1.8 1.2 0.4
wall 2 6 10 6 0.3 2.5
doorstyle G frameWidth=0.06 frameDepth=0.12
door 2 1 0 1.0 2.1
doorstyle H frameWidth=0.06 frameDepth=0
door 2 3 0 1.0 2.1
doorstyle J frameWidth=0.6 frameDepth=0.12
door 2 5.5 0 2.4 1.0
SCENE
scene_2d
"$py" - c/out/s-2d.dxf > check.txt 2>&1 << 'PY' || fail "$(cat check.txt)"
import sys
import ezdxf

r = lambda v: round(v, 6) + 0.0
spans = [(3.0, 4.0), (6.0, 7.2), (8.0, 9.2)]
doors = [(5.0, 6.0), (7.5, 9.9)]
rects, lines = [], []
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() == "LWPOLYLINE" and e.closed:
        pts = [(r(p[0]), r(p[1])) for p in e.get_points("xy")]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        # the frames: rectangles within a window's width (the wall's pieces lie between them)
        if len(pts) == 4 and any(a <= min(xs) and max(xs) <= b for a, b in spans + doors):
            rects.append((min(xs), max(xs), min(ys), max(ys)))
    elif e.dxftype() == "LINE":
        a, b = sorted([(r(e.dxf.start.x), r(e.dxf.start.y)), (r(e.dxf.end.x), r(e.dxf.end.y))])
        lines.append(a + b)
want_rects = [(3.00, 3.05, 2.85, 3.15), (3.95, 4.00, 2.85, 3.15),
              (6.00, 6.60, 2.95, 3.05), (6.60, 7.20, 2.95, 3.05),
              (8.00, 8.15, 2.95, 3.05), (9.05, 9.20, 2.95, 3.05),
              (3.00, 3.06, 5.94, 6.06), (3.94, 4.00, 5.94, 6.06),
              (5.00, 5.06, 5.85, 6.15), (5.94, 6.00, 5.85, 6.15),
              (7.50, 8.70, 5.94, 6.06), (8.70, 9.90, 5.94, 6.06)]
want_lines = [(3.05, 3.0, 3.95, 3.0), (8.15, 3.0, 9.05, 3.0), (3.06, 6.06, 3.06, 6.94), (5.06, 6.15, 5.06, 7.03)]
for a, b in spans:
    want_lines += [(a, 2.85, b, 2.85), (a, 3.15, b, 3.15)]
problems = []
if sorted(rects) != sorted(want_rects):
    problems.append("frames %s, not %s" % (sorted(rects), sorted(want_rects)))
if sorted(lines) != sorted(want_lines):
    problems.append("glass and sill lines %s, not %s" % (sorted(lines), sorted(want_lines)))
print("\n".join(problems))
sys.exit(1 if problems else 0)
PY
echo "a frame without depth as deep as the wall, a frame filling a low window one block, doors' frames as their bodies, a low wide door one block"
