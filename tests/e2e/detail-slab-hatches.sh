#!/usr/bin/env bash
# End to end: the hatches of a detail lie where its lines are, the slab's and the roof's each
# once. Two details detached with ZEVA_2D_DETACH, saved as DXF and read back with python3-ezdxf:
# - the sample house's south-west corner, as the main job detaches it: window (-1, -1)-(3, 3),
#   the block "Detail SW" placed at (20, 0);
# - the T house turned 30 degrees and moved by (250, -130) (tee-turned.scene) with a slab under
#   its stem, window (252.8, -129.5)-(256, -125.5), placed at (300, -100).
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the detail hatches are not checked"
mkdir -p "$WORK/c/out"
# detach NAME DRAWING X1,Y1 X2,Y2 AT: the detail of DRAWING (in out/) saved as out/NAME.dxf.
detach() {
  cat > "$WORK/$1.kvs" <<KVS
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\\out\\$2
@dialog ZevaUtilUi:1021 { set 1061 "$1"; click 1072; ok }
ZEVA_2D_DETACH
$3
$4
$5
@saveas C:\\out\\$1.dxf
@close
KVS
  korvex --script "$WORK/$1.kvs" --transcript "$WORK/$1.txt" > "$WORK/$1.out" 2> "$WORK/$1.err" ||
    fail "the detail detach \"$1\" failed: $(cat "$WORK/$1.err")"
}

"$PRODUCT/Bin/kvmksample" "$SAMPLES/scenes/house.scene" "$WORK/c/out/house.dwg" > /dev/null ||
  fail "samples/scenes/house.scene was not built"
detach "Detail SW" house.dwg -1,-1 3,3 20,0

# The sample house's detail. Detail coordinates are world + (1, 1), the window's corner (-1, -1)
# going to the block's origin; the window's far edges x = 3 and y = 3 become 4. The south wall
# (0, 0)-(10, 0) and the west wall (0, 8)-(0, 0) are 0.30 thick on their centre lines, outside on
# their right, in the plies from inside out masonry 0.175, insulation 0.1, plaster 0.025: faces at
# 0.15, 0.15 - 0.175 = -0.025, -0.025 - 0.1 = -0.125 and -0.15, in the detail 1.15, 0.975, 0.875
# and 0.85 (y for the south wall, x for the west wall). The walls meet in a mitre, so each face
# line ends on the diagonal x = y and runs to the window's edge at 4; each ply's hatch is the
# trapezoid between two face lines, for the south wall's masonry (4, 1.15) (1.15, 1.15)
# (0.975, 0.975) (4, 0.975), 0.175 (2.85 + 3.025) / 2 = 0.5140625 m2; insulation
# 0.1 (3.025 + 3.125) / 2 = 0.3075; plaster 0.025 (3.125 + 3.15) / 2 = 0.0784375; the west wall's
# mirrored in x = y. The slab and the roof share the outline (-0.15, -0.15)-(10.15, 8.15): each
# whole-area hatch is the window's part of it, (0.85, 0.85)-(4, 4), 3.15 x 3.15 = 9.9225 m2, once
# for the slab and once for the roof (two, not four). The hip of the equal-pitched hip roof runs
# at 45 degrees from the eave corner (0.85, 0.85) to the window's corner (4, 4).
"$py" - "$WORK/c/out/Detail SW.dxf" <<'PY' || fail "the sample house's detail differs (see above)"
import math, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
problems = []
block = doc.blocks.get("Detail SW")
inserts = [e for e in doc.modelspace() if e.dxftype() == "INSERT" and e.dxf.name == "Detail SW"]
if len(inserts) != 1 or math.dist(inserts[0].dxf.insert, (20, 0, 0)) > 1e-9:
    problems.append("the detail is not placed once at (20, 0)")
near = lambda p, q: math.dist(p, q) < 1e-6
lines = [((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)) for e in block if e.dxftype() == "LINE"]
hatches = [[(v[0], v[1]) for p in e.paths for v in p.vertices] for e in block if e.dxftype() == "HATCH"]
ends = [p for l in lines for p in l]
def area(h):
    return abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(h, h[1:] + h[:1]))) / 2
def same_outline(h, corners):
    return all(any(near(p, q) for q in h) for p in corners) and all(any(near(p, q) for q in corners) for p in h)
south = lambda a, b: [(4, a), (a, a), (b, b), (4, b)]
west = lambda a, b: [(y, x) for x, y in south(a, b)]
# (what, corners, area, how many times)
expected = [
    ("the south wall's masonry", south(1.15, 0.975), 0.5140625, 1),
    ("the south wall's insulation", south(0.975, 0.875), 0.3075, 1),
    ("the south wall's plaster", south(0.875, 0.85), 0.0784375, 1),
    ("the west wall's masonry", west(1.15, 0.975), 0.5140625, 1),
    ("the west wall's insulation", west(0.975, 0.875), 0.3075, 1),
    ("the west wall's plaster", west(0.875, 0.85), 0.0784375, 1),
    ("the slab's and the roof's whole area", [(0.85, 0.85), (4, 0.85), (4, 4), (0.85, 4)], 9.9225, 2),
]
for what, corners, a, times in expected:
    found = [h for h in hatches if same_outline(h, corners)]
    if len(found) != times:
        problems.append("%s: %d hatches at %s, not %d" % (what, len(found), corners, times))
    for h in found:
        if abs(area(h) - a) > 1e-9:
            problems.append("%s: a hatch of %.7f m2, not %.7f" % (what, area(h), a))
if len(hatches) != sum(t for *_, t in expected):
    problems.append("%d hatches, not %d" % (len(hatches), sum(t for *_, t in expected)))
# The face lines: south (4, y)-(y, y) and west (x, x)-(x, 4) for 1.15, 0.975, 0.875 and 0.85,
# and the hip (0.85, 0.85)-(4, 4), each once.
want = [((4, v), (v, v)) for v in (1.15, 0.975, 0.875, 0.85)] + [((v, v), (v, 4)) for v in (1.15, 0.975, 0.875, 0.85)]
want.append(((0.85, 0.85), (4, 4)))
for a, b in want:
    n = sum(1 for e, f in lines if (near(a, e) and near(b, f)) or (near(a, f) and near(b, e)))
    if n != 1:
        problems.append("the line (%g, %g)-(%g, %g) %d times, not once" % (a + b + (n,)))
if len(lines) != len(want):
    problems.append("%d lines, not %d" % (len(lines), len(want)))
# Each hatch's corner inside the window is the end of a line: the hatch was moved with them.
for h in hatches:
    for p in h:
        if 1e-6 < p[0] < 4 - 1e-6 and 1e-6 < p[1] < 4 - 1e-6 and not any(near(p, q) for q in ends):
            problems.append("a hatch's corner (%.6f, %.6f) where no line ends" % p)
print("\n".join(sorted(set(problems))) if problems else "%d lines, %d hatches" % (len(lines), len(hatches)))
sys.exit(1 if problems else 0)
PY
echo "the sample house's detail: ok"

# The T house moved by (250, -130) (ten digits: awk prints six), with a slab 0.2 thick under the
# stem, in the house's own frame (3.6, -0.4)-(8.4, 6.4): 0.25 outside the stem's outer wall faces,
# 0.1 outside the roof's eaves, so that its outline is neither a wall's line nor the roof's. Its
# corners are turned 30 degrees and moved like the rest.
awk -v CONVFMT=%.10g '
  $1 == "wall" { $2 += 250; $3 -= 130; $4 += 250; $5 -= 130 }
  $1 == "curtainwall" { $2 += 250; $3 -= 130; $4 += 250; $5 -= 130 }
  $1 == "roof" { n = (NF - 2) / 3; for (i = 3 + n; i <= NF; i += 2) { $i += 250; $(i + 1) -= 130 } }
  { print }
  END {
    c = cos(atan2(1, 1) / 1.5); s = 0.5; line = "slab -0.2 0.2"
    split("3.6 -0.4 8.4 -0.4 8.4 6.4 3.6 6.4", f, " ")
    for (i = 1; i <= 8; i += 2) line = line " " (f[i] * c - f[i + 1] * s + 250) " " (f[i] * s + f[i + 1] * c - 130)
    print line
  }' "$(dirname "$0")/tee-turned.scene" > "$WORK/tee-slab.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/tee-slab.scene" "$WORK/c/out/tee-slab.dwg" > /dev/null ||
  fail "the T house with a slab was not built"
detach "Detail T" tee-slab.dwg 252.8,-129.5 256,-125.5 300,-100

# The T house's detail: a frame point (x, y) lies in the detail at
# (x cos 30 - y sin 30 - 2.8, x sin 30 + y cos 30 - 0.5) (turned, moved by (250, -130), then by the
# window's corner (-252.8, 129.5)); the window is 3.2 x 4. The slab's corner (3.6, -0.4) is at
# P = (3.6 * 0.866025 + 0.2 - 2.8, 1.8 - 0.4 * 0.866025 - 0.5) = (0.517691, 0.953590). Its south
# edge runs from P along (cos 30, sin 30) to the window's east edge x = 3.2, after
# (3.2 - 0.517691) / 0.866025 = 3.097261, at y = 0.953590 + 3.097261 / 2 = 2.502221; its west
# edge from P along (-sin 30, cos 30) to the window's west edge x = 0, after 0.517691 / 0.5 =
# 1.035383, at y = 0.953590 + 1.035383 * 0.866025 = 1.850258 (at y = 4 it would be at x -1.24,
# outside). The slab's hatch is the window above both edges, P (3.2, 2.502221) (3.2, 4) (0, 4)
# (0, 1.850258): the window's 12.8 less the two trapezoids below the edges,
# 0.517691 (1.850258 + 0.953590) / 2 = 0.725768 and 2.682309 (0.953590 + 2.502221) / 2 = 4.634772,
# 7.439460 m2; its two edges are lines of the detail. Eight hatches: the seven of the T house
# without a slab (three plies of each wall at the corner, the roof's) and the slab's, once.
"$py" - "$WORK/c/out/Detail T.dxf" <<'PY' || fail "the T house's detail over a slab differs (see above)"
import math, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
problems = []
block = doc.blocks.get("Detail T")
near = lambda p, q: math.dist(p, q) < 1e-5
lines = [((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)) for e in block if e.dxftype() == "LINE"]
hatches = [[[(v[0], v[1]) for v in p.vertices] for p in e.paths] for e in block if e.dxftype() == "HATCH"]
corners = lambda h: [q for path in h for q in path]
ends = [p for l in lines for p in l]
def area(path):
    return abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(path, path[1:] + path[:1]))) / 2
P, east, west = (0.517691, 0.953590), (3.2, 2.502221), (0, 1.850258)
slab = [P, east, (3.2, 4), (0, 4), west]
found = [h for h in hatches if len(h) == 1 and all(any(near(p, q) for q in h[0]) for p in slab)
         and all(any(near(p, q) for q in slab) for p in h[0])]
if len(found) != 1:
    problems.append("%d hatches of the slab at %s, not one" % (len(found), slab))
elif abs(area(found[0][0]) - 7.439460) > 1e-5:
    problems.append("the slab's hatch is %.6f m2, not 7.439460" % area(found[0][0]))
for a, b in ((P, east), (west, P)):
    n = sum(1 for e, f in lines if (near(a, e) and near(b, f)) or (near(a, f) and near(b, e)))
    if n != 1:
        problems.append("the slab's edge (%g, %g)-(%g, %g) %d times, not once" % (a + b + (n,)))
# The roof's eave corner (3.7, -0.3) at (0.554294, 1.090192): its hatch is there, once.
roof = (0.554294, 1.090192)
if sum(1 for h in hatches if any(near(roof, q) for q in corners(h))) != 1:
    problems.append("not one hatch has the roof's eave corner (%g, %g)" % roof)
if len(hatches) != 8:
    problems.append("%d hatches, not 8" % len(hatches))
for i, h in enumerate(hatches):
    c = corners(h)
    if any(len(c) == len(corners(g)) and all(any(near(p, q) for q in corners(g)) for p in c) for g in hatches[:i]):
        problems.append("a hatch twice at (%.6f, %.6f)" % c[0])
    for p in c:
        if 1e-5 < p[0] < 3.2 - 1e-5 and 1e-5 < p[1] < 4 - 1e-5 and not any(near(p, q) for q in ends):
            problems.append("a hatch's corner (%.6f, %.6f) where no line ends" % p)
print("\n".join(sorted(set(problems))) if problems else "%d lines, %d hatches" % (len(lines), len(hatches)))
sys.exit(1 if problems else 0)
PY
echo "the T house's detail over a slab: ok"
