#!/usr/bin/env bash
# End to end: a low corner window whose frame leaves no hole, drawn through the 2D conversion dialog
# (a DXF of plain 2D objects, mode 3) and read back. Both legs are the window's height, so the
# frame fills both as it fills the window's body, and neither leg has glass.
#
# Walls A (0, 0)-(8, 0) and B (8, 0)-(8, 6), 0.30 thick (faces -+0.15 of each baseline); style E:
# frame 0.30, depth 0.10 (-+0.05 of each baseline), sash 0.05; `cornerwindow 1 2 1.2 1.6 1.8 0.4`:
# the leg in A from x 6.8 to the joint (8, 0), the leg in B from it to y 1.6; 0.40 high, so twice
# the frame (0.60) reaches the height and each leg's two members (its free jamb and its piece at
# the joint) reach its middle: A's at x 7.4 (half of 1.2), B's at y 0.8 (half of 1.6).
# The joint pieces end at the mitre through the frames' inner corner (7.95, 0.05) and outer corner
# (8.05, -0.05):
#   A: free jamb (6.8, -0.05)-(7.4, 0.05); joint piece (7.4, 0.05), (7.95, 0.05), (8.05, -0.05),
#      (7.4, -0.05)
#   B: free jamb (7.95, 0.8)-(8.05, 1.6); joint piece (7.95, 0.8), (7.95, 0.05), (8.05, -0.05),
#      (8.05, 0.8)
# Lines: no glass; the sill (1.8 above the base) on each wall face over its leg: y -+0.15 from x 6.8
# to 8.0, x 8 -+ 0.15 from y 0 to 1.6. Before, B's frames stood 0.60 wide (the first leg's half) with
# glass (8, 0.6)-(8, 1.0) between them.
# A tall window with a short first leg: walls C (20, 0)-(28, 0), D (28, 0)-(28, 6), style N of the
# same sizes, `cornerwindow 3 4 0.4 1.6 0.9 1.5`: the first leg, 0.4, is filled (0.60 >= 0.40), its
# members 0.2 each; the leg in D, 1.6 x 1.5, has a hole, so its members are the style's 0.30, as a
# body of that leg would have them, with glass between:
#   C: free jamb (27.6, -0.05)-(27.8, 0.05); joint piece (27.8, 0.05), (27.95, 0.05), (28.05, -0.05),
#      (27.8, -0.05)
#   D: joint piece (27.95, 0.3), (27.95, 0.05), (28.05, -0.05), (28.05, 0.3); free jamb (27.95,
#      1.3)-(28.05, 1.6); glass (28, 0.3)-(28, 1.3); sills y -+0.15 from x 27.6 to 28, x 28 -+ 0.15
#      from y 0 to 1.6. Before, D's members were the first leg's 0.2.
# Walls of two thicknesses, the frame as deep as each wall: E (40, 0)-(48, 0) 0.365, F (48, 0)-(48, 6)
# 0.24, style M: frame 0.15, no depth, sash 0.05; `cornerwindow 5 6 1.2 0.9 0.9 1.5`. E's leg is 0.365
# deep, F's 0.24 (its own wall's), as their bodies are. The inner faces cross at (47.88, 0.1825), the
# outer ones at (48.12, -0.1825): 0.12 from the joint along E, within E's 0.15 member, so E's piece is
# mitred; 0.1825 along F, beyond F's 0.15, so F's member ends square at the joint (y 0) and only
# behind it runs on to the mitre, which crosses y 0 at x 48: its half of the outer corner, the rest
# of the box x 48..48.12, y -0.1825..0 beside E's mitred piece, so the corner is closed:
#   E: free jamb (46.8, -0.1825)-(46.95, 0.1825); joint piece (47.85, 0.1825), (47.88, 0.1825),
#      (48.12, -0.1825), (47.85, -0.1825); glass (46.95, 0)-(47.85, 0)
#   F: joint piece (47.88, 0.15), (47.88, 0), (48, 0), (48.12, -0.1825), (48.12, 0.15); free jamb
#      x 47.88..48.12 over y 0.75..0.9; glass (48, 0.15)-(48, 0.75)
#   sills y -+0.1825 from x 46.8 to 48, x 48 -+ 0.12 from y 0 to 0.9.
# Both legs narrow: G (60, 0)-(68, 0), H (68, 0)-(68, 6), 0.30, style D: frame 0.10 as deep as the
# wall, `cornerwindow 7 8 1.2 0.9 0.9 1.5`. The faces cross at (67.85, 0.15) and (68.15, -0.15),
# 0.15 from the joint along each leg, beyond its 0.10 member: each ends square at the joint and
# behind it fills the triangle from the joint (68, 0) to its outer face and along it to (68.15,
# -0.15), G below the mitre, H above it, the two the whole box x 68..68.15, y -0.15..0:
#   G: free jamb (66.8, -0.15)-(66.9, 0.15); joint piece (67.9, 0.15), (68, 0.15), (68, 0),
#      (68.15, -0.15), (67.9, -0.15); glass (66.9, 0)-(67.9, 0)
#   H: joint piece (67.85, 0.1), (67.85, 0), (68, 0), (68.15, -0.15), (68.15, 0.1); free jamb
#      (67.85, 0.8)-(68.15, 0.9); glass (68, 0.1)-(68, 0.8)
#   sills y -+0.15 from x 66.8 to 68, x 68 -+ 0.15 from y 0 to 0.9.
# Before, the narrow members were rectangles on both sides of the joint and nothing stood in that box.
# Before, F's members were drawn 0.365 deep (47.8175..48.1825, out of its wall), and E's piece, tested
# against that depth, a rectangle (47.85, -0.1825)-(48, 0.1825), where the body mitres it.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need_ezdxf "the plan of a corner window whose frame fills it is not checked"
mkdir -p "$WORK/c/out"
cd "$WORK"
cat > s.scene << 'SCENE'
units metres
wall 0 0 8 0 0.3 2.75
wall 8 0 8 6 0.3 2.75
windowstyle E frameWidth=0.3 frameDepth=0.1 sashWidth=0.05
cornerwindow 1 2 1.2 1.6 1.8 0.4
wall 20 0 28 0 0.3 2.75
wall 28 0 28 6 0.3 2.75
windowstyle N frameWidth=0.3 frameDepth=0.1 sashWidth=0.05
cornerwindow 3 4 0.4 1.6 0.9 1.5
wall 40 0 48 0 0.365 2.75
wall 48 0 48 6 0.24 2.75
windowstyle M frameWidth=0.15 frameDepth=0 sashWidth=0.05
cornerwindow 5 6 1.2 0.9 0.9 1.5
wall 60 0 68 0 0.3 2.75
wall 68 0 68 6 0.3 2.75
windowstyle D frameWidth=0.1 frameDepth=0 sashWidth=0.05
cornerwindow 7 8 1.2 0.9 0.9 1.5
SCENE
scene_2d
"$py" - c/out/s-2d.dxf > check.txt 2>&1 << 'PY' || fail "$(cat check.txt)"
import sys
import ezdxf

r = lambda v: round(v, 6) + 0.0
frames, lines, deep_frames, deep_lines, narrow_frames, narrow_lines = [], [], [], [], [], []
# the third and fourth windows': within their legs (the walls' pieces reach x 40 or 60, and y 6)
near = lambda pts: all(46.7 <= x <= 48.2 and -0.2 <= y <= 0.95 for x, y in pts)
near_narrow = lambda pts: all(66.7 <= x <= 68.2 and -0.2 <= y <= 0.95 for x, y in pts)
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() == "LWPOLYLINE" and e.closed:
        pts = sorted((r(p[0]), r(p[1])) for p in e.get_points("xy"))
        if near(pts):
            deep_frames.append(pts)
        elif near_narrow(pts):
            narrow_frames.append(pts)
        # the frames: within the frame's depth of a baseline (the walls' pieces reach their faces)
        elif all(abs(y) <= 0.05 + 1e-9 for _, y in pts) or any(all(abs(x - b) <= 0.05 + 1e-9 for x, _ in pts) for b in (8, 28)):
            frames.append(pts)
    elif e.dxftype() == "LINE":
        line = sorted([(r(e.dxf.start.x), r(e.dxf.start.y)), (r(e.dxf.end.x), r(e.dxf.end.y))])
        (deep_lines if near(line) else narrow_lines if near_narrow(line) else lines).append(line)
want_frames = [[(6.8, -0.05), (7.4, -0.05), (7.4, 0.05), (6.8, 0.05)],
               [(7.4, 0.05), (7.95, 0.05), (8.05, -0.05), (7.4, -0.05)],
               [(7.95, 0.8), (8.05, 0.8), (8.05, 1.6), (7.95, 1.6)],
               [(7.95, 0.8), (7.95, 0.05), (8.05, -0.05), (8.05, 0.8)],
               [(27.6, -0.05), (27.8, -0.05), (27.8, 0.05), (27.6, 0.05)],
               [(27.8, 0.05), (27.95, 0.05), (28.05, -0.05), (27.8, -0.05)],
               [(27.95, 0.3), (27.95, 0.05), (28.05, -0.05), (28.05, 0.3)],
               [(27.95, 1.3), (28.05, 1.3), (28.05, 1.6), (27.95, 1.6)]]
want_lines = [[(6.8, -0.15), (8.0, -0.15)], [(6.8, 0.15), (8.0, 0.15)],
              [(7.85, 0.0), (7.85, 1.6)], [(8.15, 0.0), (8.15, 1.6)],
              [(28.0, 0.3), (28.0, 1.3)], [(27.6, -0.15), (28.0, -0.15)], [(27.6, 0.15), (28.0, 0.15)],
              [(27.85, 0.0), (27.85, 1.6)], [(28.15, 0.0), (28.15, 1.6)]]
want_frames = sorted(sorted(f) for f in want_frames)
want_deep_frames = sorted(sorted(f) for f in [
    [(46.8, -0.1825), (46.95, -0.1825), (46.95, 0.1825), (46.8, 0.1825)],
    [(47.85, 0.1825), (47.88, 0.1825), (48.12, -0.1825), (47.85, -0.1825)],
    [(47.88, 0.15), (47.88, 0.0), (48.0, 0.0), (48.12, -0.1825), (48.12, 0.15)],
    [(47.88, 0.75), (48.12, 0.75), (48.12, 0.9), (47.88, 0.9)]])
want_narrow_frames = sorted(sorted(f) for f in [
    [(66.8, -0.15), (66.9, -0.15), (66.9, 0.15), (66.8, 0.15)],
    [(67.9, 0.15), (68.0, 0.15), (68.0, 0.0), (68.15, -0.15), (67.9, -0.15)],
    [(67.85, 0.1), (67.85, 0.0), (68.0, 0.0), (68.15, -0.15), (68.15, 0.1)],
    [(67.85, 0.8), (68.15, 0.8), (68.15, 0.9), (67.85, 0.9)]])
want_narrow_lines = [[(66.9, 0.0), (67.9, 0.0)], [(68.0, 0.1), (68.0, 0.8)],
                     [(66.8, -0.15), (68.0, -0.15)], [(66.8, 0.15), (68.0, 0.15)],
                     [(67.85, 0.0), (67.85, 0.9)], [(68.15, 0.0), (68.15, 0.9)]]
want_deep_lines = [[(46.95, 0.0), (47.85, 0.0)], [(48.0, 0.15), (48.0, 0.75)],
                   [(46.8, -0.1825), (48.0, -0.1825)], [(46.8, 0.1825), (48.0, 0.1825)],
                   [(47.88, 0.0), (47.88, 0.9)], [(48.12, 0.0), (48.12, 0.9)]]
problems = []
if sorted(narrow_frames) != want_narrow_frames:
    problems.append("narrow frames: %s, not %s" % (sorted(narrow_frames), want_narrow_frames))
if sorted(narrow_lines) != sorted(want_narrow_lines):
    problems.append("narrow frames: glass and sill lines %s, not %s" % (sorted(narrow_lines), sorted(want_narrow_lines)))
if sorted(deep_frames) != want_deep_frames:
    problems.append("walls 0.365 / 0.24: frames %s, not %s" % (sorted(deep_frames), want_deep_frames))
if sorted(deep_lines) != sorted(want_deep_lines):
    problems.append("walls 0.365 / 0.24: glass and sill lines %s, not %s" % (sorted(deep_lines), sorted(want_deep_lines)))
if sorted(frames) != want_frames:
    problems.append("frames %s, not %s" % (sorted(frames), want_frames))
if sorted(lines) != sorted(want_lines):
    problems.append("glass and sill lines %s, not %s" % (sorted(lines), sorted(want_lines)))
print("\n".join(problems))
sys.exit(1 if problems else 0)
PY
echo "a low corner window's frame fills both legs, as it fills its body; a short first leg does not narrow the second's frame; each leg's frame is as deep as its own wall's, mitred only where it reaches the mitre, and a narrow one closes the outer corner behind the joint"
