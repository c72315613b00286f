#!/usr/bin/env bash
# End to end: the plan lines of windows in curved walls far from the origin. A house of its own
# near the origin: a curved wall of 90 degrees counter-clockwise about the origin (r 5.70, 0.36
# thick), one of 180 degrees clockwise about (-8, 0) (r 2, 0.30 thick) and a straight wall
# (0, -10)-(10, -10) as a control, each with a window. The same house moved by (3,500,000,
# 5,800,000), as drawn and turned 35 degrees about the origin before the move, is converted
# through the 2D conversion dialog into a DXF of plain 2D objects (mode 3, code 61) and read back
# with python3-ezdxf: every line, arc, polyline vertex and hatch loop point of the far plan, moved
# back by the offset, is the near plan's to 1e-6, the same objects on the same layers.
# Two more curved walls with a window and a door each: one of 300 degrees counter-clockwise about
# (60, -10) from 120 degrees (r 2.40, 0.30 thick) and one of 200 degrees clockwise about (-30, 20)
# from 190 degrees (r 8.25, two plies 0.365 in all).
# In the near plan (turned back) each window in a curved wall draws its sills as arcs on the
# wall's faces r -+ t/2 and its glass as an arc on the centre line r, all about the wall's
# centre, their ends where the window's planes across the wall cut the circles (figures by hand).
# The window w wide stands at the arc length o along the centre line; the line through the centre
# square to the chord of that arc lies at the angle m = a0 + (o + w/2) / r (turning with the
# wall), the chord's ends c/2 = r sin(w / 2r) either side of it, and the planes at c/2 before it
# and w - c/2 after it (the window's width runs along the chord). On the circle R a plane at the
# distance v from that line meets it at m + asin(v / R): a sill from m - asin(c/2 / R) to
# m + asin((w - c/2) / R), the glass between the frames (0.05) from m - asin((c/2 - 0.05) / r) to
# m + asin((w - c/2 - 0.05) / r), each turning with the wall. In degrees:
#   90 deg ccw about (0, 0), r 5.70, t 0.36, o 1.50, w 2.00: m 25.129728, c/2 0.994878
#     R 5.52 14.746481 .. 35.621091, glass 15.587871 .. 34.776015, R 5.88 15.388596 .. 34.972153
#   180 deg cw about (-8, 0) from 180 deg, r 2.00, t 0.30, o 1.00, w 1.20: m 134.163376, c/2 0.591040
#     R 1.85 152.794936 .. 114.945132, glass 149.858601 .. 117.934217, R 2.15 150.119581 .. 117.709881
#   300 deg ccw about (60, -10) from 120 deg, r 2.40, t 0.30, o 2.00, w 1.00: m 179.683104, c/2 0.496391
#     R 2.25 166.937758 .. 192.616971, glass 168.963884 .. 190.577755, R 2.55 168.458059 .. 191.073542
#   200 deg cw about (-30, 20) from 190 deg, r 8.25, t 0.365, o 5.00, w 2.00: m 148.330342, c/2 0.997553
#     R 8.0675 155.433192 .. 141.192466, glass 154.925599 .. 141.700870, R 8.4325 155.124263 .. 141.502933
# A sill or glass drawn as a chord would lie up to R (1 - cos(w / 2R)) inside its circle: 1.0 cm
# on the 300 degree wall.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the far plan is not compared"

DX=3500000
DY=5800000
mkdir -p "$WORK/c/out"
# The plan of the drawing NAME built from the scene on stdin, converted to C:\out\NAME-2d.dxf.
plan() {
  "$PRODUCT/Bin/kvmksample" /dev/stdin "$WORK/c/out/$1.dwg" > /dev/null || fail "$1: the scene was not built"
  cat > "$WORK/$1.kvs" << KVS
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\\out\\$1.dwg
@msgbox ok if "Das gespeicherte Ausgabeformat ist unbekannt; das Zeichnungsformat 2018 wird verwendet."
@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\\out\\$1-2d.dxf"; ok }
ZEVA_2DCONVERSIONS
@close
KVS
  korvex --script "$WORK/$1.kvs" --transcript "$WORK/$1.txt" > "$WORK/$1.out" 2> "$WORK/$1.err" \
    || fail "$1: the conversion failed: $(cat "$WORK/$1.err")"
  [ -s "$WORK/c/out/$1-2d.dxf" ] || fail "$1: no DXF written: $(cat "$WORK/$1.txt")"
}
for turn in 0 35; do
  turn_scene 0 0 "$turn" > "$WORK/near.scene" << 'SCENE'
units metres
material M
windowstyle F
wallstyle W1 M=M
wall 5.7 0  0 5.7  0.36 2.5 0.414213562373095
wall -10 0  -6 0  0.3 2.5 -1
wall 0 -10  10 -10  0.3 2.5
wall 58.8 -7.921539031 61.2 -7.921539031 0.3 2.5 3.732050807569
doorstyle T
material A
material B
wallstyle W3 Mauer=A:0.24 Daemm=B:0.125
wall -38.124663962 18.567402534 -21.875336038 18.567402534 0.365 2.8 -1.191753592594
window 1 1.5 0.9 2 1.4
window 2 1 0.9 1.2 1.4
window 3 3 0.9 2 1.4
window 4 2 0.9 1 1.2
door 4 7 0 0.9 2
window 5 5 0.9 2 1.4
door 5 15 0 1.01 2.135
SCENE
  # The far scene is the near one moved, each coordinate to the double's own digits.
  awk -v dx="$DX" -v dy="$DY" '$1 == "wall" { for (k = 2; k < 6; k += 2) { $k = sprintf("%.17g", $k + dx); $(k + 1) = sprintf("%.17g", $(k + 1) + dy) } } { print }' \
    "$WORK/near.scene" > "$WORK/far.scene"
  plan "near$turn" < "$WORK/near.scene"
  plan "far$turn" < "$WORK/far.scene"
  "$py" - "$WORK/c/out/near$turn-2d.dxf" "$WORK/c/out/far$turn-2d.dxf" "$DX" "$DY" > "$WORK/check.txt" 2>&1 << 'PY' \
    || fail "turned $turn: the far plan is not the near one moved: $(cat "$WORK/check.txt")"
import sys, ezdxf
from ezdxf.math import Vec3
dx, dy = float(sys.argv[3]), float(sys.argv[4])

# Points in order of x, then y, to a tenth of a millimetre (a sign of zero, or a last digit, must
# not change the order).
order = lambda p: (round(p[0], 4) + 0.0, round(p[1], 4) + 0.0)


def figures(path, ox, oy):
    """(type, layer, figures) of every entity in world coordinates moved by (-ox, -oy): a line's
    ends, an arc's centre, radius, ends and middle, a circle's centre and radius, a polyline's
    vertices and bulge sizes, a hatch's loop points (a closed figure's points in order of x and y,
    whichever vertex it starts at)."""
    out = []
    for e in ezdxf.readfile(path).modelspace():
        t, layer = e.dxftype(), e.dxf.layer
        ocs = e.ocs() if e.dxf.hasattr("extrusion") else None
        w = (lambda p: ocs.to_wcs(Vec3(p))) if ocs is not None else (lambda p: Vec3(p))
        xy = lambda p: [w(p).x - ox, w(p).y - oy]
        if t == "LINE":
            f = sorted([xy(e.dxf.start), xy(e.dxf.end)], key=order)
            f = f[0] + f[1]
        elif t == "ARC":
            c, r = Vec3(e.dxf.center), e.dxf.radius
            a0, a1 = e.dxf.start_angle, e.dxf.end_angle
            while a1 <= a0:
                a1 += 360
            at = lambda a: xy(c + Vec3.from_deg_angle(a, r))
            ends = sorted([at(a0), at(a1)], key=order)
            f = xy(c) + [r] + ends[0] + ends[1] + at((a0 + a1) / 2)
        elif t == "CIRCLE":
            f = xy(e.dxf.center) + [e.dxf.radius]
        elif t == "LWPOLYLINE":
            pts = [(x, y, 0) for x, y in e.get_points("xy")]
            f = [v for p in sorted((xy(p) for p in pts), key=order) for v in p] + sorted(abs(b[0]) for b in e.get_points("b"))
        elif t == "HATCH":
            pts = []
            for p in e.paths:
                if hasattr(p, "vertices"):
                    pts += [xy((q[0], q[1], 0)) for q in p.vertices]
                else:
                    pts += [xy((q[0], q[1], 0)) for edge in p.edges for q in (edge.start_point,)]
            f = [v for p in sorted(pts, key=order) for v in p]
        else:
            f = []
        out.append((t, layer, f))
    return out

near, far = figures(sys.argv[1], 0, 0), figures(sys.argv[2], dx, dy)
key = lambda x: (x[0], x[1], len(x[2]), [round(v, 3) for v in x[2]])
left = sorted(far, key=key)
problems, worst = [], 0.0
for n in sorted(near, key=key):
    best, gap = None, None
    for i, f in enumerate(left):
        if f[0] != n[0] or f[1] != n[1] or len(f[2]) != len(n[2]):
            continue
        g = max([abs(a - b) for a, b in zip(f[2], n[2])] or [0.0])
        if gap is None or g < gap:
            best, gap = i, g
    if best is None:
        problems.append("no far %s on %s for %s" % (n[0], n[1], [round(v, 6) for v in n[2]]))
        continue
    worst = max(worst, gap)
    if gap > 1e-6:
        problems.append("%s on %s off by %.3g: near %s, far %s" % (n[0], n[1], gap, [round(v, 7) for v in n[2]],
                                                                  [round(v, 7) for v in left[best][2]]))
    left.pop(best)
for f in left:
    problems.append("a far %s on %s the near plan has not: %s" % (f[0], f[1], [round(v, 6) for v in f[2]]))
print("%d entities, worst %.3g" % (len(near), worst))
for p in problems[:20]:
    print(p)
sys.exit(1 if problems else 0)
PY
  cat "$WORK/check.txt"
  "$py" - "$WORK/c/out/near$turn-2d.dxf" "$turn" > "$WORK/arcs.txt" 2>&1 << 'PY' \
    || fail "turned $turn: a window's sill or glass in a curved wall is not its arc: $(cat "$WORK/arcs.txt")"
import math, sys, ezdxf
from ezdxf.math import Vec3
back = -math.radians(float(sys.argv[2]))
turned = lambda p: (p.x * math.cos(back) - p.y * math.sin(back), p.x * math.sin(back) + p.y * math.cos(back))
arcs = []
for e in ezdxf.readfile(sys.argv[1]).modelspace().query("ARC"):
    ocs, c, r = e.ocs(), Vec3(e.dxf.center), e.dxf.radius
    ends = [turned(ocs.to_wcs(c + Vec3.from_deg_angle(a, r))) for a in (e.dxf.start_angle, e.dxf.end_angle)]
    arcs.append((turned(ocs.to_wcs(c)), r, ends))
# centre, then (radius, angles of the ends) of the inner sill, the glass, the outer sill
windows = [((0, 0), ((5.52, 14.746481, 35.621091), (5.7, 15.587871, 34.776015), (5.88, 15.388596, 34.972153))),
           ((-8, 0), ((1.85, 152.794936, 114.945132), (2.0, 149.858601, 117.934217), (2.15, 150.119581, 117.709881))),
           ((60, -10), ((2.25, 166.937758, 192.616971), (2.4, 168.963884, 190.577755), (2.55, 168.458059, 191.073542))),
           ((-30, 20), ((8.0675, 155.433192, 141.192466), (8.25, 154.925599, 141.700870),
                        (8.4325, 155.124263, 141.502933)))]
near = lambda p, q: math.hypot(p[0] - q[0], p[1] - q[1]) < 1e-5
bad = []
for centre, lines in windows:
    for radius, *angles in lines:
        want = [(centre[0] + radius * math.cos(math.radians(a)), centre[1] + radius * math.sin(math.radians(a))) for a in angles]
        if not any(near(c, centre) and abs(r - radius) < 1e-6 and (near(e[0], want[0]) and near(e[1], want[1]) or
                   near(e[0], want[1]) and near(e[1], want[0])) for c, r, e in arcs):
            bad.append("no arc about %s of radius %.4f from %s to %s" % (centre, radius, *angles))
print("\n".join(bad))
sys.exit(1 if bad else 0)
PY
done
echo "windows in curved walls far out: ok"
