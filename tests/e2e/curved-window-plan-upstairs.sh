#!/usr/bin/env bash
# End to end: the plan lines of windows in curved walls upstairs, read back from the DXF of the
# 2D conversion (mode 3, code 61) made with the working elevation set to the upper storey's floor
# (ELEVATION 3.00). A wall of 90 degrees counter-clockwise about the origin (r 5.70, 0.36 thick)
# stands on the ground storey, 3.00 high, and the same wall on it on the storey at 3.00, 2.50
# high; beside them upstairs a half round clockwise about (-8, 0) from 180 degrees (r 2.00, 0.30
# thick). Each storey's plan is cut 1.00 above its floor (the display configuration's cut-plane
# height), and the conversion brings every storey's plan down to elevation 0:
#   downstairs a window 2.00 x 1.40 (sill 0.90) 1.50 along the centre line,
#   upstairs a window 1.20 x 1.40 (sill 0.90) 4.00 along it: both span their cut, so their walls'
#   faces are broken where the windows' planes across the wall cut them;
#   upstairs in the half round a window 1.20 x 1.00 with its sill at 1.20, above the cut: its wall
#   is not cut there, and the window draws its glass and sills over the whole faces.
# The window w wide at the arc length o stands square to the chord of its arc: the line through
# the centre square to that chord lies at m = a0 + (o + w/2) / r (turning with the wall), the
# chord's ends c/2 = r sin(w / 2r) either side of it; on the circle R a plane at the distance v
# from that line meets it at m + asin(v / R): a sill from m - asin(c/2 / R) to m + asin((w - c/2)
# / R), the glass between the frames (0.05) from m - asin((c/2 - 0.05) / r) to m + asin((w - c/2 -
# 0.05) / r). In degrees:
#   downstairs o 1.50, w 2.00: m 25.129728, c/2 0.994878: R 5.52 14.746481 .. 35.621091, glass
#     15.587871 .. 34.776015, R 5.88 15.388596 .. 34.972153; the faces 0 .. 14.746481 and
#     35.621091 .. 90 (R 5.52), 0 .. 15.388596 and 34.972153 .. 90 (R 5.88)
#   upstairs o 4.00, w 1.20: m = 4.60 / 5.70 rad = 46.238699, c/2 = 5.70 sin(0.60 / 5.70) =
#     0.598893: R 5.52 40.010131 .. 52.490394, glass 40.712728 .. 51.787038, R 5.88 40.392845 ..
#     52.106249; the faces 0 .. 40.010131 and 52.490394 .. 90, 0 .. 40.392845 and 52.106249 .. 90
#   the half round (clockwise, a0 180) o 1.00, w 1.20: m 134.163376, c/2 0.591040: R 1.85
#     152.794936 .. 114.945132, glass 149.858601 .. 117.934217, R 2.15 150.119581 .. 117.709881;
#     its faces R 1.85 and 2.15 whole, 0 .. 180
# Those are all the arcs of the plan, each once; every entity lies at z 0.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need_ezdxf "the upstairs plan is not read back"
mkdir -p "$WORK/c/out"
"$PRODUCT/Bin/kvmksample" /dev/stdin "$WORK/c/out/up.dwg" > /dev/null << 'SCENE' || fail "the scene was not built"
units metres
material M
windowstyle F
wallstyle W1 M=M
wall 5.7 0  0 5.7  0.36 3.0 0.414213562373095
window 1 1.5 0.9 2 1.4
storey 3.0
wall 5.7 0  0 5.7  0.36 2.5 0.414213562373095
wall -10 0  -6 0  0.3 2.5 -1
window 2 4 0.9 1.2 1.4
window 3 1 1.2 1.2 1.0
SCENE
cat > "$WORK/up.kvs" << 'KVS'
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\out\up.dwg
ELEVATION
3.00
@msgbox ok if "Das gespeicherte Ausgabeformat ist unbekannt; das Zeichnungsformat 2018 wird verwendet."
@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\out\up-2d.dxf"; ok }
ZEVA_2DCONVERSIONS
@close
KVS
korvex --script "$WORK/up.kvs" --transcript "$WORK/up.txt" > "$WORK/up.out" 2> "$WORK/up.err" \
  || fail "the conversion failed: $(cat "$WORK/up.err")"
[ -s "$WORK/c/out/up-2d.dxf" ] || fail "no DXF written: $(cat "$WORK/up.txt")"
"$py" - "$WORK/c/out/up-2d.dxf" > "$WORK/check.txt" 2>&1 << 'PY' || fail "the upstairs plan: $(cat "$WORK/check.txt")"
import math, sys, ezdxf
from ezdxf.math import Vec3
doc = ezdxf.readfile(sys.argv[1])
# centre, radius, from, to (degrees, counter-clockwise)
want = [((0, 0), 5.52, 0, 14.746481), ((0, 0), 5.52, 14.746481, 35.621091), ((0, 0), 5.52, 35.621091, 90),
        ((0, 0), 5.7, 15.587871, 34.776015),
        ((0, 0), 5.88, 0, 15.388596), ((0, 0), 5.88, 15.388596, 34.972153), ((0, 0), 5.88, 34.972153, 90),
        ((0, 0), 5.52, 0, 40.010131), ((0, 0), 5.52, 40.010131, 52.490394), ((0, 0), 5.52, 52.490394, 90),
        ((0, 0), 5.7, 40.712728, 51.787038),
        ((0, 0), 5.88, 0, 40.392845), ((0, 0), 5.88, 40.392845, 52.106249), ((0, 0), 5.88, 52.106249, 90),
        ((-8, 0), 1.85, 0, 180), ((-8, 0), 1.85, 114.945132, 152.794936), ((-8, 0), 2.0, 117.934217, 149.858601),
        ((-8, 0), 2.15, 0, 180), ((-8, 0), 2.15, 117.709881, 150.119581)]
def points(c, r, a0, a1):
    at = lambda a: (c[0] + r * math.cos(math.radians(a)), c[1] + r * math.sin(math.radians(a)))
    return [at(a0), at((a0 + a1) / 2), at(a1)]
got, bad = [], []
for e in doc.modelspace():
    ocs = e.ocs() if e.dxf.hasattr("extrusion") else None
    w = (lambda p: ocs.to_wcs(Vec3(p))) if ocs is not None else (lambda p: Vec3(p))
    zs = []
    if e.dxftype() == "ARC":
        c, r = Vec3(e.dxf.center), e.dxf.radius
        a0, a1 = e.dxf.start_angle, e.dxf.end_angle
        while a1 <= a0:
            a1 += 360
        pts = [w(c + Vec3.from_deg_angle(a, r)) for a in (a0, (a0 + a1) / 2, a1)]
        zs = [p.z for p in pts]
        centre = w(c)
        # the ends in counter-clockwise order in the world's plan, whichever normal the arc has
        if ocs is not None and Vec3(e.dxf.extrusion).z < 0:
            pts.reverse()
        got.append(((centre.x, centre.y), r, [(p.x, p.y) for p in pts]))
    elif e.dxftype() == "LINE":
        zs = [w(e.dxf.start).z, w(e.dxf.end).z]
    elif e.dxftype() == "LWPOLYLINE":
        zs = [e.dxf.elevation]
    elif e.dxftype() == "HATCH":
        zs = [e.dxf.elevation.z]
    if any(abs(z) > 1e-9 for z in zs):
        bad.append("a %s at z %r" % (e.dxftype(), zs))
near = lambda p, q: math.hypot(p[0] - q[0], p[1] - q[1]) < 1e-5
for c, r, a0, a1 in want:
    pts = points(c, r, a0, a1)
    hit = next((k for k, (gc, gr, gp) in enumerate(got) if near(gc, c) and abs(gr - r) < 1e-6
                and all(near(p, q) for p, q in zip(gp, pts))), None)
    if hit is None:
        bad.append("no arc about %s of radius %.4f from %s to %s" % (c, r, a0, a1))
    else:
        got.pop(hit)
for gc, gr, gp in got:
    bad.append("an arc the plan should not have: about (%.6f, %.6f), radius %.6f, from (%.6f, %.6f) to (%.6f, %.6f)"
               % (gc[0], gc[1], gr, gp[0][0], gp[0][1], gp[2][0], gp[2][1]))
print("\n".join(bad))
sys.exit(1 if bad else 0)
PY
echo "windows in curved walls upstairs: each storey's plan cut where its floor puts it, every arc by hand"
