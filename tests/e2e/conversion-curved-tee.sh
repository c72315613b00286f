#!/usr/bin/env bash
# End to end: a straight wall of three plies (0.175 + 0.10 + 0.025 = 0.30) run into the outer face
# of a curved wall (a half circle 0.30 thick) from the arc's middle, outwards along the radius,
# with a window 0.2 from the joint and another away from it, converted through the 2D conversion
# dialog into a DXF and read back with python3-ezdxf. Two rows off the origin: radius 3 about
# (20, 10), and radius 8 about (-35.5, 47.25) with everything turned 30 degrees.
#
# By hand, the outer face R = r + 0.15 about the centre c; the stem's plies lie at the offsets
# t = 0.15 | -0.025 | -0.125 | -0.15 to the left of its baseline (which runs from the arc's middle,
# r from c, 4 m outwards). Each ply ends on the face: its line at offset t meets it sqrt(R^2 - t^2)
# from c (r 3: 3.146427, 3.149901, 3.147519; r 8: 8.148620, 8.149962, 8.149041). The first window
# starts 0.35 along the baseline, so each ply keeps a piece from the face to r + 0.35 from c, of
# area (r + 0.35)(b - a) - (F(b) - F(a)) over its offsets a..b, F(t) = (t sqrt(R^2 - t^2) +
# R^2 asin(t / R)) / 2: r 3: 0.035179, 0.020103, 0.005075; r 8: 0.035069, 0.020040, 0.005029
# (the DXF's hatch follows the face by chords as the curved wall's own hatch does: within 1e-4).
# No line of either wall is written twice, and the ply ends are no line of the stem: the face is
# the curved wall's arc, drawn once by it.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the converted plans are not checked"

mkdir -p "$WORK/c/out"
# row: name radius centre-x centre-y turn (degrees)
rows="r3 3 20 10 0
r8 8 -35.5 47.25 30"
# The first run answers the notice about the unknown stored format; the later ones find it stored.
notice="@msgbox ok"
while read -r name r cx cy turn; do
  # The half circle from c + r (cos a, sin a) anticlockwise to c - r (cos a, sin a) (bulge 1), its
  # middle at a + 90 degrees; the stem from there 4 m outwards.
  "$py" - "$r" "$cx" "$cy" "$turn" > "$WORK/$name.scene" <<'PY'
import math, sys
r, cx, cy, turn = (float(v) for v in sys.argv[1:])
a = math.radians(turn)
ux, uy = math.cos(a), math.sin(a)
mx, my = -uy, ux
print("units     metres")
print("material  Mauerwerk")
print("material  Daemmung")
print("material  Putz")
print("wall %.10f %.10f %.10f %.10f 0.3 2.5 1" % (cx + r * ux, cy + r * uy, cx - r * ux, cy - r * uy))
print("wallstyle Aussen Mauerwerk=Mauerwerk:0.175 Daemmung=Daemmung:0.1 Putz=Putz:0.025")
print("wall %.10f %.10f %.10f %.10f 0.3 2.5" % (cx + r * mx, cy + r * my, cx + (r + 4) * mx, cy + (r + 4) * my))
print("window 2 0.35 0.9 1.0 1.2")
print("window 2 2.5 0.9 0.8 1.2")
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

  "$py" - "$WORK/c/out/$name.dxf" "$r" "$cx" "$cy" "$turn" > "$WORK/$name.check" 2>&1 <<'PY' || fail "$name: $(cat "$WORK/$name.check")"
import collections, math, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
r, cx, cy, turn = (float(v) for v in sys.argv[2:])
R = r + 0.15
a = math.radians(turn)
mx, my = -math.sin(a), math.cos(a)  # along the stem
lx, ly = -my, mx                    # to its left
offsets = [0.15, -0.025, -0.125, -0.15]
F = lambda t: (t * math.sqrt(R * R - t * t) + R * R * math.asin(t / R)) / 2
problems = []
local = lambda p: ((p[0] - cx) * mx + (p[1] - cy) * my, (p[0] - cx) * lx + (p[1] - cy) * ly)

# Every written segment once: lines, polyline segments (with their bulges) and arcs.
R5 = lambda v: round(v, 5) + 0.0
seen = collections.Counter()
for e in doc.modelspace():
    t = e.dxftype()
    if t == "LINE":
        seen[("L",) + tuple(sorted([(R5(e.dxf.start[0]), R5(e.dxf.start[1])), (R5(e.dxf.end[0]), R5(e.dxf.end[1]))]))] += 1
    elif t == "LWPOLYLINE":
        pts = list(e.get_points("xyb"))
        n = len(pts) if e.closed else len(pts) - 1
        for k in range(n):
            p, q = pts[k], pts[(k + 1) % len(pts)]
            ends = [(R5(p[0]), R5(p[1])), (R5(q[0]), R5(q[1]))]
            if p[2] == 0:
                key = tuple(sorted(ends))
            elif ends[0] > ends[1]:
                key = (ends[1], ends[0], R5(-p[2]))
            seen[("P",) + key] += 1
    elif t == "ARC":
        c = e.dxf.center
        seen[("A", R5(c[0]), R5(c[1]), R5(e.dxf.radius), R5(e.dxf.start_angle % 360), R5(e.dxf.end_angle % 360),
              R5(e.dxf.extrusion[2]))] += 1
twice = [k for k, n in seen.items() if n > 1]
if twice:
    problems.append("written twice: %s" % twice[:4])

# The stem's ply lines end on the face: the ends of its open polylines near the joint lie R from c.
ends = set()
for e in doc.modelspace():
    if e.dxftype() != "LWPOLYLINE" or e.closed:
        continue
    for p in e.get_points("xy"):
        s, t = local(p)
        if abs(t) <= 0.15 + 1e-6 and r < s < r + 0.3:
            ends.add((round(t, 6), round(math.hypot(p[0] - cx, p[1] - cy), 6)))
want = {(round(t, 6), round(R, 6)) for t in offsets}
on_face = {e for e in ends if abs(e[1] - R) < 1e-6}
if on_face != want:
    problems.append("ply lines meet the face at %s, not %s" % (sorted(ends), sorted(want)))
near = [e for e in ends if abs(e[1] - R) >= 1e-6 and e[1] < R + 0.1]
if near:
    problems.append("ply lines end off the face next to it: %s" % sorted(near))

# The plies' pieces between the face and the near window, hatched once each.
def area(path):
    v = [(p[0], p[1]) for p in path.vertices]
    return abs(sum(v[k][0] * v[(k + 1) % len(v)][1] - v[(k + 1) % len(v)][0] * v[k][1] for k in range(len(v)))) / 2
pieces = []
for e in doc.modelspace():
    if e.dxftype() != "HATCH":
        continue
    for path in e.paths:
        if not hasattr(path, "vertices"):
            continue
        s = [local(p)[0] for p in path.vertices]
        t = [local(p)[1] for p in path.vertices]
        if max(s) < r + 0.35 + 1e-6 and min(s) > r and max(abs(v) for v in t) <= 0.15 + 1e-6:
            pieces.append((round(min(t), 6), round(max(t), 6), area(path)))
pieces.sort()
wantPieces = []
for k in range(3):
    b, lo = offsets[k], offsets[k + 1]
    wantPieces.append((lo, b, (r + 0.35) * (b - lo) - (F(b) - F(lo))))
wantPieces.sort()
if len(pieces) != 3 or any(abs(p[0] - w[0]) > 1e-6 or abs(p[1] - w[1]) > 1e-6 or abs(p[2] - w[2]) > 1e-4
                           for p, w in zip(pieces, wantPieces)):
    problems.append("the pieces by the joint: %s, not %s" % (pieces, [(w[0], w[1], round(w[2], 6)) for w in wantPieces]))
print("\n".join(problems) if problems else "%d segments once, the plies' ends on the face, pieces %s" %
      (len(seen), " ".join("%.6f" % p[2] for p in pieces)))
sys.exit(1 if problems else 0)
PY
  echo "$name: $(cat "$WORK/$name.check")"
done <<< "$rows"
