#!/usr/bin/env bash
# End to end: a house of its own (12 x 9 on the walls' centre lines, walls of three plies 0.30
# thick, an inner wall, three windows, two doors, a hip roof and a curtain wall beside it)
# converted through the 2D conversion dialog into a DXF of plain 2D objects (mode 3, code 61),
# read back with python3-ezdxf: every entity once and none of no size, each wall ply hatched
# once with its area, the windows' frames, glass and sill lines, the doors' leaves and swing
# arcs, the roof's outline, ridge and hips, and the curtain wall's members and panel.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the converted plan is not checked"

mkdir -p "$WORK/c/out"
cat > "$WORK/plan.scene" <<'SCENE'
units     metres
material  Mauerwerk
material  Daemmung
material  Putz
wallstyle Aussen Mauerwerk=Mauerwerk:0.175 Daemmung=Daemmung:0.1 Putz=Putz:0.025
wall    0 0   12 0   0.3 2.5
wall    12 0  12 9   0.3 2.5
wall    12 9  0 9    0.3 2.5
wall    0 9   0 0    0.3 2.5
wall    7 0   7 9    0.1 2.5
window  1  2.0 0.9  1.26 1.51
window  1  8.5 0.9  1.26 1.51
window  3  5.0 0.9  1.51 1.51
door    5  3.0 0.0  1.01 2.01
door    2  4.0 0.0  1.135 2.01
roof    2.5  30 30 30 30   -0.15 -0.15  12.15 -0.15  12.15 9.15  -0.15 9.15
curtainwall 15 0  19.2 0  2.75
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/plan.scene" "$WORK/c/out/plan.dwg" > /dev/null || fail "the scene was not built"
cat > "$WORK/plan.kvs" <<'KVS'
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\out\plan.dwg
@msgbox ok
@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\out\plan-2d.dxf"; ok }
ZEVA_2DCONVERSIONS
@close
KVS
korvex --script "$WORK/plan.kvs" --transcript "$WORK/plan.txt" > "$WORK/plan.out" 2> "$WORK/plan.err" \
  || fail "the conversion failed: $(cat "$WORK/plan.err")"
[ -s "$WORK/c/out/plan-2d.dxf" ] || fail "no DXF written: $(cat "$WORK/plan.txt")"
# An internal step of the conversion shows no host prompt.
if grep -qE 'Fix any errors|Everything has been undone' "$WORK/plan.txt"; then
  fail "the conversion showed a host prompt: $(grep -E 'Fix any errors|Everything has been undone' "$WORK/plan.txt")"
fi

"$py" - "$WORK/c/out/plan-2d.dxf" > "$WORK/check.txt" 2>&1 <<'PY' || fail "$(cat "$WORK/check.txt")"
import math, sys, collections, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = list(doc.modelspace())
problems = []
R = lambda v: round(v, 6) + 0.0

def area(points):
    return abs(sum(points[i][0] * points[i - 1][1] - points[i - 1][0] * points[i][1] for i in range(len(points)))) / 2

# Each entity once, none of no size.
seen = collections.Counter()
lines, arcs, polys, hatches = [], [], [], []
for e in msp:
    t = e.dxftype()
    if t == "LINE":
        a, b = (R(e.dxf.start.x), R(e.dxf.start.y)), (R(e.dxf.end.x), R(e.dxf.end.y))
        if a == b:
            problems.append("a line of no length at %s" % (a,))
        key = (t, tuple(sorted([a, b])))
        lines.append((a, b))
    elif t == "ARC":
        c = (R(e.dxf.center.x), R(e.dxf.center.y))
        if e.dxf.radius <= 1e-9 or abs(e.dxf.end_angle - e.dxf.start_angle) <= 1e-9:
            problems.append("an arc of no size at %s" % (c,))
        key = (t, c, R(e.dxf.radius), R(e.dxf.start_angle % 360), R(e.dxf.end_angle % 360))
        arcs.append((c, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle))
    elif t == "LWPOLYLINE":
        pts = [(R(p[0]), R(p[1])) for p in e.get_points("xy")]
        if len(set(pts)) < 2:
            problems.append("a polyline of no size at %s" % (pts,))
        key = (t, tuple(sorted(pts)), e.closed)
        polys.append((pts, e.closed))
    elif t == "HATCH":
        loops = []
        for path in e.paths:
            pts = [(R(v[0]), R(v[1])) for v in path.vertices] if hasattr(path, "vertices") else []
            loops.append(pts)
        total = sum(area(l) for l in loops if len(l) >= 3)
        if total <= 1e-9:
            problems.append("a hatch of no area")
        key = (t, tuple(sorted(tuple(sorted(l)) for l in loops)))
        hatches.append((loops, total))
    else:
        key = (t, id(e))
    seen[key] += 1
# The west wall has no opening: its outer face runs from corner to corner, (-0.15,-0.15) to
# (-0.15,9.15), where the hip roof's eave lies too (overhang 0.15, half the wall): that line is
# drawn once by each of the two objects.
flush = ("LINE", ((-0.15, -0.15), (-0.15, 9.15)))
problems += ["%s written %d times" % (k[:2], n) for k, n in seen.items() if n > (2 if k == flush else 1)]

def has_line(a, b, tol=1e-6):
    return sum(1 for p, q in lines
               if (math.dist(p, a) <= tol and math.dist(q, b) <= tol) or (math.dist(p, b) <= tol and math.dist(q, a) <= tol))

def rect(x0, y0, x1, y1):
    return sorted([(R(x0), R(y0)), (R(x1), R(y0)), (R(x1), R(y1)), (R(x0), R(y1))])

# The south wall (0,0)-(12,0) runs along x, its faces at y = -0.15 and 0.15, its two windows at
# 2.0 and 8.5 (1.26 wide, sill 0.9): the frame at each jamb 0.05 along the wall and 0.10 across it
# on the wall's middle (the built-in frame), the glass line between the frames on y = 0, the wall
# faces across the opening as sill lines.
for x in (2.0, 8.5):
    w = 1.26
    for fx in (x, x + w - 0.05):
        if sum(1 for pts, closed in polys if closed and sorted(pts) == rect(fx, -0.05, fx + 0.05, 0.05)) != 1:
            problems.append("the window at %.2f has no frame at %.2f" % (x, fx))
    if has_line((x + 0.05, 0), (x + w - 0.05, 0)) != 1:
        problems.append("the window at %.2f has no glass line" % x)
    for y in (-0.15, 0.15):
        if has_line((x, y), (x + w, y)) != 1:
            problems.append("the window at %.2f has no sill line at y %.2f" % (x, y))
# The north window: wall (12,9)-(0,9), 5.0 along it, so from x 7.0 down to 5.49.
if has_line((7.0 - 0.05, 9), (7.0 - 1.51 + 0.05, 9)) != 1:
    problems.append("the north window has no glass line")

# The doors: leaves (1.01 - 2 x 0.05) = 0.91 and (1.135 - 0.10) = 1.035 wide; each swing arc has
# the leaf's width as its radius, a quarter circle about the hinge.
radii = sorted(R(r) for _, r, _, _ in arcs)
if radii != [0.91, 1.035]:
    problems.append("the doors' swing arcs have the radii %s, not 0.91 and 1.035" % radii)
for c, r, a0, a1 in arcs:
    if abs(((a1 - a0) % 360) - 90) > 1e-6:
        problems.append("the swing arc about %s spans %.6f degrees" % (c, (a1 - a0) % 360))

# Every ply of the south wall hatched once with its area. The plies lie across y (the first
# component on the right): Mauerwerk [-0.025, 0.15], Daemmung [-0.125, -0.025], Putz [-0.15,
# -0.125]. The outer walls run anticlockwise with one style, so at the corners each ply meets
# the same ply on the mitres x = y and x = 12 - y: at y the ply runs 12 - 2y long, so a ply [a, b]
# holds 12 (b - a) - (b^2 - a^2) less both windows, 2 x 1.26 (b - a): (b - a) x 9.48 - (b^2 - a^2).
areas = [total for _, total in hatches]
for a, b in ((-0.025, 0.15), (-0.125, -0.025), (-0.15, -0.125)):
    want = (b - a) * 9.48 - (b * b - a * a)
    if sum(1 for x in areas if abs(x - want) <= 1e-6) != 1:
        problems.append("no single hatch of %.6f for the south wall's ply [%.3f, %.3f]" % (want, a, b))
# The inner wall (7,0)-(7,9), 0.1 of another style, ends at the outer walls' inner faces and is
# cut by its door: 0.1 x (9 - 2 x 0.15 - 1.01) = 0.769.
if sum(1 for x in areas if abs(x - 0.769) <= 1e-6) != 1:
    problems.append("no single hatch of 0.769 for the inner wall")

# Closed corners: the segments drawn (lines and polyline edges) of the walls' plies. At each
# corner of the house the ply lines at the offsets c = -0.15, -0.125, -0.025 (outer face and the
# lines between the plies) and 0.15 (inner face) meet on the mitre, at (c, c) in the south-west
# corner and mirrored in the others: each such point ends exactly the two faces running into it
# (at the outer corner the roof's two eaves and its hip start there too: five ends), and no
# segment lies on the mitre inside the corner square.
segments = list(lines)
for pts, closed in polys:
    segments += list(zip(pts, pts[1:] + (pts[:1] if closed else [])))
for name, fx, fy in (("south-west", lambda c: c, lambda c: c), ("south-east", lambda c: 12 - c, lambda c: c),
                     ("north-east", lambda c: 12 - c, lambda c: 9 - c), ("north-west", lambda c: c, lambda c: 9 - c)):
    for c in (-0.15, -0.125, -0.025, 0.15):
        p = (fx(c), fy(c))
        ends = sum(1 for s in segments for q in s if math.dist(q, p) <= 1e-6)
        want = 5 if c == -0.15 else 2
        if ends != want:
            problems.append("the %s corner has %d line ends at %s, not %d" % (name, ends, p, want))
    mitre = [s for s in segments
             if all(abs(q[0] - fx(0)) <= 0.15 + 1e-6 and abs(q[1] - fy(0)) <= 0.15 + 1e-6 for q in s)
             and all(abs(abs(q[0] - fx(0)) - abs(q[1] - fy(0))) <= 1e-6 for q in s) and math.dist(*s) > 1e-6]
    if mitre:
        problems.append("the %s corner draws its mitre: %s" % (name, mitre))

# The roof: its outline (-0.15,-0.15)-(12.15,9.15) edge by edge, the ridge 4.65 inside the long
# sides from (4.5, 4.5) to (7.5, 4.5) and the four hips from the corners to the ridge's ends.
corners = [(-0.15, -0.15), (12.15, -0.15), (12.15, 9.15), (-0.15, 9.15)]
for i in range(4):
    # The west eave (edge 3) lies on the west wall's outer face, which draws it too.
    if has_line(corners[i], corners[(i + 1) % 4]) != (2 if i == 3 else 1):
        problems.append("the roof's outline edge %d is missing or twice" % i)
if has_line((4.5, 4.5), (7.5, 4.5)) != 1:
    problems.append("no ridge")
for corner, end in zip(corners, [(4.5, 4.5), (7.5, 4.5), (7.5, 4.5), (4.5, 4.5)]):
    if has_line(corner, end) != 1:
        problems.append("no hip from %s" % (corner,))

# The curtain wall (15,0)-(19.2,0) of the built-in sizes, 0.10 deep with frames 0.05 wide: a
# member at each end and the panel between them on the baseline.
for x in (15.0, 19.15):
    if sum(1 for pts, closed in polys if closed and sorted(pts) == rect(x, -0.05, x + 0.05, 0.05)) != 1:
        problems.append("the curtain wall has no member at %.2f" % x)
if has_line((15.05, 0), (19.15, 0)) != 1:
    problems.append("the curtain wall has no panel")

counts = collections.Counter(e.dxftype() for e in msp)
print("\n".join(problems) if problems else "; ".join("%s %d" % t for t in sorted(counts.items())))
sys.exit(1 if problems else 0)
PY
echo "converted plan read by ezdxf: $(cat "$WORK/check.txt")"
