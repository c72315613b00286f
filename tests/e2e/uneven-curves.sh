#!/usr/bin/env bash
# End to end: curves a user brings in from outside (written with python3-ezdxf), put through the
# user's commands and read back from the saved DXF.
#
# 1. References scaled unevenly, EXPLODEd. The block holds a circle about (1, 0) r 1, an arc about
#    the origin r 1 from 0 to 90 degrees and an ellipse about the origin with its major axis
#    (√2, √2) (2 long at 45 degrees) and ratio 0.5. A reference at P with factors (sx, sy) turned by
#    r sends p to P + R(r) diag(sx, sy) p; each piece must be that exact image:
#    - the circle: the ellipse about P + R(r) (sx, 0), half-axes |sx| along R(r) x and |sy| along
#      R(r) y;
#    - the arc: the elliptical arc about P from the image of (1, 0) to that of (0, 1), its middle
#      the image of (√½, √½) (an affine map keeps the parameters' halfway point);
#    - the ellipse: its quadratic form Q = R45 diag(1/4, 1) R45ᵀ = [0.625 -0.375; -0.375 0.625]
#      becomes Q' = S⁻ᵀ Q S⁻¹ (S = R(r) diag(sx, sy)); the half-axes are 1 / √λ of Q's
#      eigenvalues. For (2, 1): Q' = [0.15625 -0.1875; -0.1875 0.625], trace 0.78125, det 0.0625,
#      λ = (0.78125 ∓ √(0.78125² - 0.25)) / 2 = 0.0904785 / 0.6907715, so the major half-axis is
#      3.324506, the ratio √(λ1 / λ2) = 0.361914 (the area π · 2 · 1 · |sx sy| = 4π kept), the
#      major axis at atan((λ1 - 0.15625) / -0.1875) = 19.3299 degrees, turned 30 more in the
#      turned row. For (-1, 3) (a mirror): Q' = [0.625 0.125; 0.125 0.069444], det 1/36,
#      half-axis 4.844157, ratio 0.255691, at 102.1139 degrees.
#    The old explode made the circle a circle of radius |sx| and took the images of the ellipse's
#    axes for its axes (at 45 degrees, ratio 0.5 · |sy / sx|), both off the drawn figure.
# 2. 2D polylines with the downward normal (0, 0, -1): their own x is the world's -x (the arbitrary
#    axes of -Z), a bulge turns as seen from below. The outline (-2, 1) (-6, 1) (-6, 4) (-2, 4) in
#    its own axes, first side bulge -1, at elevation -1.5, is the world outline (2, 1) (6, 1) (6, 4)
#    (2, 4) at z 1.5 whose first side is the half circle about (4, 1) below it, middle (4, -1),
#    area 12 + 2π = 18.28. EXPLODE gives its pieces there; MOVE by (10, 5) and MIRROR in x = 0
#    keep the normal down and put the middle at (14, 4) and (-4, -1); the 2D conversion writes it
#    with its normal and the same world points; the DXF read back gives them through its axes.
# 3. Hatches in the same three references, EXPLODEd. The block holds ANSI31
#    (one family at 45 degrees, 3.175 apart: offset o = 3.175 (-√½, √½) = (-2.245064, 2.245064))
#    over the rectangle (0, 0)-(4, 2), and ISO02W100 (one family at 0 degrees, o = (0, 5), dashes
#    12 and -3) over (0, 3)-(4, 4), both at scale 1 as the file names them. With S the
#    reference's matrix each family draws the lines S puts the old ones on: direction S d, base
#    point P + S b, offset S o, dashes stretched by |S d|; the loops' corners are their images.
#    - (2, 1) at (10, 5): ANSI31 S d = (√2, √½), at atan(½) = 26.5651 degrees, offset
#      (-4.490128, 2.245064), so 2 · 3.175 / √2.5 = 4.016093 apart; ISO02W100 at 0 degrees,
#      offset (0, 5), dashes 24 and -6; corners (10, 5) (18, 5) (18, 7) (10, 7) and
#      (10, 8) (18, 8) (18, 9) (10, 9).
#    - (2, 1) turned 30 degrees at (10, 25): the same turned, 56.5651 degrees, offset R30
#      (-4.490128, 2.245064) = (-5.011097, -0.300782); 30 degrees, offset (-2.5, 4.330127);
#      corners (10, 25) + R30 (2x, y), e.g. (4, 2) at (15.928203, 30.732051).
#    - (-1, 3) at (-4, 2), a mirror: ANSI31 S d = (-√½, 3√½) at 108.4349 degrees, offset
#      (2.245064, 6.735192), 3 · 3.175 / √5 = 4.259757 apart; ISO02W100 at 180 degrees,
#      offset (0, 15), dashes 12 and -3 (|S d| = 1); corners (-4 - x, 2 + 3y).
#    Before, EXPLODE left such hatches out.
# 4. A solid hatch over a half disc (the loop (0, 0) to (4, 0) with bulge 1: the half circle about
#    (2, 0) of radius 2, through (2, -2), and the line back; area 2π) in the same three references,
#    EXPLODEd. Its arc becomes the elliptical arc that is its exact image, its area 2π |sx sy|:
#    - (2, 1) at (10, 5): about (10 + 2 · 2, 5) = (14, 5), half-axes 4 and 2 (ratio 0.5), area
#      4π = 12.566371;
#    - (2, 1) turned 30 degrees at (10, 25): about (10, 25) + R30 (4, 0) = (13.464102, 27), the same
#      half-axes, area 12.566371;
#    - (-1, 3) at (-4, 2): about (-6, 2), half-axes 6 (along y) and 2 (ratio 1/3), area
#      6π = 18.849556.
#    The saved DXF holds each as an elliptic edge; read back by ezdxf (the area of its outline) and
#    by korvex (LIST: "area 12.57", "12.57", "18.85"). Before, EXPLODE left such hatches out.
# 5. A user's solid hatch bounded by a spline and a line, in the same three references, EXPLODEd.
#    The spline: degree 2, knots 0 0 0 1 2 2 2, control points (0, 0) (1, 2) (3, 2) (4, 0), that is
#    the two parabolic pieces (0, 0) (1, 2) (2, 2) and (2, 2) (3, 2) (4, 0); the line (4, 0)-(0, 0).
#    Area: the triangle (0, 0) (2, 2) (4, 0), 4, and each piece's segment beyond its chord, 2/3 of
#    its control triangle (1 each): 4 + 4/3 = 16/3. A matrix carries a spline onto the spline of
#    its control points' images (same knots), the area by |sx sy|:
#    - (2, 1) at (10, 5): (10, 5) (12, 7) (16, 7) (18, 5), area 32/3 = 10.666667;
#    - (2, 1) turned 30 degrees at (10, 25): (10, 25) + R30 (2x, y): (10, 25)
#      (10.732051, 27.732051) (14.196152, 29.732051) (16.928203, 29), area 10.666667;
#    - (-1, 3) at (-4, 2): (-4, 2) (-5, 8) (-7, 8) (-8, 2), area 16.
#    The saved DXF holds each as a spline edge with those control points and knots; its outline,
#    walked on the spline the groups give, holds the area; korvex reads it back (LIST: "area
#    10.67", "10.67", "16.00"). Before, the hatch was kept as a foreign object that EXPLODE lost
#    with the reference.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the uneven curves are not checked"
mkdir -p "$WORK/c/in" "$WORK/c/out"

# The curves of a DXF in world figures, sorted: ellipses by centre, half-axis, ratio, the major
# axis's angle (0 … 180), start, middle and end; circles and arcs as ellipses of ratio 1; lines;
# the bulged sides of 2D and lightweight polylines by the world middle of their arc, with the
# normal's z and the polyline's area.
cat > "$WORK/curves.py" <<'PY'
import math, sys, ezdxf
from ezdxf.math import OCS, Vec3

def f(*v):
    return " ".join("%.6f" % (0.0 if abs(x) < 5e-7 else x) for x in v)

def ellipse(c, a, ratio, n, s, e):
    b = Vec3(n).cross(Vec3(a)).normalize(Vec3(a).magnitude * ratio)
    sweep = (e - s) % (2 * math.pi) or 2 * math.pi
    pt = lambda t: Vec3(c) + Vec3(a) * math.cos(t) + b * math.sin(t)
    ang = math.degrees(math.atan2(a[1], a[0])) % 180
    closed = abs(sweep - 2 * math.pi) < 1e-9
    ends = "" if closed else " from %s through %s to %s" % (f(*pt(s))[:-9], f(*pt(s + sweep / 2))[:-9],
                                                            f(*pt(s + sweep))[:-9])
    return "ellipse at %s axis %s ratio %s angle %.4f%s" % (f(c[0], c[1]), f(Vec3(a).magnitude), f(ratio),
                                                            ang if ang < 180 - 5e-5 else 0.0, ends)

def bulged(pts, ocs):
    out, area = [], 0.0
    for k, p in enumerate(pts):
        q = pts[(k + 1) % len(pts)]
        area += (p[0] * q[1] - q[0] * p[1]) / 2
        if p[2]:
            theta = 4 * math.atan(p[2])
            c = math.hypot(q[0] - p[0], q[1] - p[1])
            r = c / (2 * math.sin(theta / 2))
            area += r * r * (theta - math.sin(theta)) / 2
            mx, my = (p[0] + q[0]) / 2 + p[2] / 2 * (q[1] - p[1]), (p[1] + q[1]) / 2 - p[2] / 2 * (q[0] - p[0])
            out.append((mx, my))
    return [(ocs(m), abs(area)) for m in out]

lines = []
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    t = e.dxftype()
    if t == "ELLIPSE":
        lines.append(ellipse(e.dxf.center, e.dxf.major_axis, e.dxf.ratio, e.dxf.extrusion, e.dxf.start_param,
                             e.dxf.end_param))
    elif t in ("CIRCLE", "ARC"):
        ocs = OCS(e.dxf.extrusion)
        c = ocs.to_wcs(e.dxf.center)
        if t == "CIRCLE":
            lines.append("circle at %s r %s" % (f(c[0], c[1]), f(e.dxf.radius)))
        else:
            s, en = math.radians(e.dxf.start_angle), math.radians(e.dxf.end_angle)
            sweep = (en - s) % (2 * math.pi)
            p = lambda a: ocs.to_wcs(Vec3(e.dxf.center) + Vec3(math.cos(a), math.sin(a)) * e.dxf.radius)
            lines.append("arc at %s r %s through %s z %s" % (f(c[0], c[1]), f(e.dxf.radius), f(*p(s + sweep / 2))[:-9],
                                                             f(c[2])))
    elif t == "LINE":
        lines.append("line %s %s" % (f(*e.dxf.start), f(*e.dxf.end)))
    elif t in ("POLYLINE", "LWPOLYLINE"):
        ocs = OCS(e.dxf.extrusion)
        if t == "POLYLINE":
            z = e.dxf.elevation[2]
            pts = [(v.dxf.location[0], v.dxf.location[1], v.dxf.bulge) for v in e.vertices]
        else:
            z = e.dxf.elevation
            pts = list(e.get_points("xyb"))
        for m, area in bulged(pts, lambda m: ocs.to_wcs((m[0], m[1], z))):
            lines.append("%s normal %g middle %s area %.2f" % (t.lower(), e.dxf.extrusion[2], f(*m), area))
print("\n".join(sorted(lines)))
PY

"$py" - "$WORK/c/in/refs.dxf" "$WORK/c/in/down.dxf" "$WORK/c/in/hatches.dxf" "$WORK/c/in/discs.dxf" \
  "$WORK/c/in/splines.dxf" <<'PY'
import math, sys, ezdxf
doc = ezdxf.new("R2010")
b = doc.blocks.new("Kurven")
b.add_circle((1, 0), 1)
b.add_arc((0, 0), 1, 0, 90)
h = math.sqrt(2)
b.add_ellipse((0, 0), (h, h, 0), 0.5)
msp = doc.modelspace()
msp.add_blockref("Kurven", (10, 5), dxfattribs={"xscale": 2, "yscale": 1})
msp.add_blockref("Kurven", (10, 25), dxfattribs={"xscale": 2, "yscale": 1, "rotation": 30})
msp.add_blockref("Kurven", (-4, 2), dxfattribs={"xscale": -1, "yscale": 3})
doc.saveas(sys.argv[1])
doc = ezdxf.new("R2010")
b = doc.blocks.new("Schraffur")
for name, corners in (("ANSI31", [(0, 0), (4, 0), (4, 2), (0, 2)]), ("ISO02W100", [(0, 3), (4, 3), (4, 4), (0, 4)])):
    hatch = b.add_hatch()
    hatch.set_pattern_fill(name)
    hatch.pattern = None  # the host finds the pattern by name and scale
    hatch.paths.add_polyline_path(corners, is_closed=True)
msp = doc.modelspace()
msp.add_blockref("Schraffur", (10, 5), dxfattribs={"xscale": 2, "yscale": 1})
msp.add_blockref("Schraffur", (10, 25), dxfattribs={"xscale": 2, "yscale": 1, "rotation": 30})
msp.add_blockref("Schraffur", (-4, 2), dxfattribs={"xscale": -1, "yscale": 3})
doc.saveas(sys.argv[3])
doc = ezdxf.new("R2010")
b = doc.blocks.new("Halbkreis")
hatch = b.add_hatch()
hatch.paths.add_polyline_path([(0, 0, 1), (4, 0, 0)], is_closed=True)
msp = doc.modelspace()
msp.add_blockref("Halbkreis", (10, 5), dxfattribs={"xscale": 2, "yscale": 1})
msp.add_blockref("Halbkreis", (10, 25), dxfattribs={"xscale": 2, "yscale": 1, "rotation": 30})
msp.add_blockref("Halbkreis", (-4, 2), dxfattribs={"xscale": -1, "yscale": 3})
doc.saveas(sys.argv[4])
doc = ezdxf.new("R2010")
p = doc.modelspace().add_polyline2d([(-2, 1, 0, 0, -1), (-6, 1, 0, 0, 0), (-6, 4, 0, 0, 0), (-2, 4, 0, 0, 0)],
                                    format="xyseb", close=True)
p.dxf.elevation = (0, 0, -1.5)
p.dxf.extrusion = (0, 0, -1)
doc.saveas(sys.argv[2])
doc = ezdxf.new("R2010")
b = doc.blocks.new("Bogen")
hatch = b.add_hatch()
edges = hatch.paths.add_edge_path()
edges.add_spline(control_points=[(0, 0), (1, 2), (3, 2), (4, 0)], knot_values=[0, 0, 0, 1, 2, 2, 2], degree=2)
edges.add_line((4, 0), (0, 0))
msp = doc.modelspace()
msp.add_blockref("Bogen", (10, 5), dxfattribs={"xscale": 2, "yscale": 1})
msp.add_blockref("Bogen", (10, 25), dxfattribs={"xscale": 2, "yscale": 1, "rotation": 30})
msp.add_blockref("Bogen", (-4, 2), dxfattribs={"xscale": -1, "yscale": 3})
doc.saveas(sys.argv[5])
PY

run() { # name, script text
  printf '%b' "$2" > "$WORK/$1.kvs"
  korvex --script "$WORK/$1.kvs" --transcript "$WORK/$1.txt" > "$WORK/$1.out" 2> "$WORK/$1.err" \
    || fail "$1: the run failed: $(cat "$WORK/$1.err")"
}
check() { # name, DXF, the figures by hand
  "$py" "$WORK/curves.py" "$2" > "$WORK/$1.got" || fail "$1: the DXF was not read"
  printf '%b\n' "$3" | LC_ALL=C sort > "$WORK/$1.want"
  diff "$WORK/$1.want" "$WORK/$1.got" > "$WORK/$1.diff" || fail "$1: $(cat "$WORK/$1.diff")"
}

# 1. The three references, exploded. Rows (figures above): (2, 1) at (10, 5); (2, 1) turned 30
#    degrees at (10, 25): the circle's centre (10 + √3, 26), the arc from (10 + √3, 26) through
#    (10.871191, 26.319479) to (9.5, 25.866025); (-1, 3) at (-4, 2): a mirror, so the arc, which
#    still runs anticlockwise, goes from the image of its old end, (-4, 5), through (-4.707107,
#    4.121320) to that of its old start, (-5, 2).
run refs '@open C:\\in\\refs.dxf\nEXPLODE\n@select all\n\n@saveas C:\\out\\refs.dxf\n@close\n'
check refs "$WORK/c/out/refs.dxf" "$(cat <<'WANT'
ellipse at 12.000000 5.000000 axis 2.000000 ratio 0.500000 angle 0.0000
ellipse at 10.000000 5.000000 axis 2.000000 ratio 0.500000 angle 0.0000 from 12.000000 5.000000 through 11.414214 5.707107 to 10.000000 6.000000
ellipse at 10.000000 5.000000 axis 3.324506 ratio 0.361914 angle 19.3299
ellipse at 11.732051 26.000000 axis 2.000000 ratio 0.500000 angle 30.0000
ellipse at 10.000000 25.000000 axis 2.000000 ratio 0.500000 angle 30.0000 from 11.732051 26.000000 through 10.871191 26.319479 to 9.500000 25.866025
ellipse at 10.000000 25.000000 axis 3.324506 ratio 0.361914 angle 49.3299
ellipse at -5.000000 2.000000 axis 3.000000 ratio 0.333333 angle 90.0000
ellipse at -4.000000 2.000000 axis 3.000000 ratio 0.333333 angle 90.0000 from -4.000000 5.000000 through -4.707107 4.121320 to -5.000000 2.000000
ellipse at -4.000000 2.000000 axis 4.844157 ratio 0.255691 angle 102.1139
WANT
)"

# 2. The downward 2D polyline: as it comes in, exploded, moved, mirrored, converted.
down='2dpolyline normal -1 middle 4.000000 -1.000000 1.500000 area 18.28'
run down-in '@open C:\\in\\down.dxf\n@saveas C:\\out\\down-in.dxf\n@close\n'
check down-in "$WORK/c/out/down-in.dxf" "${down/2dpolyline/polyline}"
# Exploded: the sides (2, 1)-(6, 1) … at z 1.5 and the half circle about (4, 1) r 2 through (4, -1).
run down-explode '@open C:\\in\\down.dxf\nEXPLODE\n@select all\n\n@saveas C:\\out\\down-explode.dxf\n@close\n'
check down-explode "$WORK/c/out/down-explode.dxf" "$(cat <<'WANT'
arc at 4.000000 1.000000 r 2.000000 through 4.000000 -1.000000 z 1.500000
line 6.000000 1.000000 1.500000 6.000000 4.000000 1.500000
line 6.000000 4.000000 1.500000 2.000000 4.000000 1.500000
line 2.000000 4.000000 1.500000 2.000000 1.000000 1.500000
WANT
)"
run down-move '@open C:\\in\\down.dxf\nMOVE\n@select all\n\n0,0\n10,5\n@saveas C:\\out\\down-move.dxf\n@close\n'
check down-move "$WORK/c/out/down-move.dxf" 'polyline normal -1 middle 14.000000 4.000000 1.500000 area 18.28'
run down-mirror '@open C:\\in\\down.dxf\nMIRROR\n@select all\n\n0,0\n0,1\nYes\n@saveas C:\\out\\down-mirror.dxf\n@close\n'
check down-mirror "$WORK/c/out/down-mirror.dxf" 'polyline normal -1 middle -4.000000 -1.000000 1.500000 area 18.28'
# The 2D conversion draws the plan: the same world outline at z 0.
run down-convert '@load ZevaBaseDb\n@load ZevaUtilDb\n@load ZevaUtilUi\n@open C:\\in\\down.dxf\n@msgbox ok\n@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\\out\\down-plan.dxf"; ok }\nZEVA_2DCONVERSIONS\n@close\n'
[ -s "$WORK/c/out/down-plan.dxf" ] || fail "no DXF written by the conversion: $(cat "$WORK/down-convert.txt")"
"$py" "$WORK/curves.py" "$WORK/c/out/down-plan.dxf" > "$WORK/down-plan.got"
grep -Eq '^polyline normal -?1 middle 4.000000 -1.000000 0.000000 area 18.28$' "$WORK/down-plan.got" \
  || fail "the converted polyline: $(cat "$WORK/down-plan.got")"

# 3. The hatches, exploded: each hatch's corners (sorted) and its pattern's lines.
cat > "$WORK/hatches.py" <<'PY'
import sys, ezdxf
f = lambda *v: " ".join("%.6f" % (0.0 if abs(x) < 5e-7 else x) for x in v)
out = []
for e in ezdxf.readfile(sys.argv[1]).modelspace().query("HATCH"):
    corners = sorted(f(v[0], v[1]) for path in e.paths for v in path.vertices)
    lines = [] if e.pattern is None else e.pattern.lines
    out.append("%s corners %s lines %s" % (e.dxf.pattern_name, ", ".join(corners), "; ".join(
        "%.4f base %s offset %s dashes %s" % (l.angle, f(*l.base_point), f(*l.offset), f(*l.dash_length_items))
        for l in lines)))
print("\n".join(sorted(out)))
PY
hatches_want="$(cat <<'WANT'
ANSI31 corners -4.000000 2.000000, -4.000000 8.000000, -8.000000 2.000000, -8.000000 8.000000 lines 108.4349 base -4.000000 2.000000 offset 2.245064 6.735192 dashes 
ANSI31 corners 10.000000 25.000000, 15.928203 30.732051, 16.928203 29.000000, 9.000000 26.732051 lines 56.5651 base 10.000000 25.000000 offset -5.011097 -0.300782 dashes 
ANSI31 corners 10.000000 5.000000, 10.000000 7.000000, 18.000000 5.000000, 18.000000 7.000000 lines 26.5651 base 10.000000 5.000000 offset -4.490128 2.245064 dashes 
ISO02W100 corners -4.000000 11.000000, -4.000000 14.000000, -8.000000 11.000000, -8.000000 14.000000 lines 180.0000 base -4.000000 2.000000 offset 0.000000 15.000000 dashes 12.000000 -3.000000
ISO02W100 corners 10.000000 8.000000, 10.000000 9.000000, 18.000000 8.000000, 18.000000 9.000000 lines 0.0000 base 10.000000 5.000000 offset 0.000000 5.000000 dashes 24.000000 -6.000000
ISO02W100 corners 14.928203 32.464102, 15.428203 31.598076, 8.000000 28.464102, 8.500000 27.598076 lines 30.0000 base 10.000000 25.000000 offset -2.500000 4.330127 dashes 24.000000 -6.000000
WANT
)"
run hatch-explode '@open C:\\in\\hatches.dxf\nEXPLODE\n@select all\n\n@saveas C:\\out\\hatches.dxf\n@close\n'
"$py" "$WORK/hatches.py" "$WORK/c/out/hatches.dxf" > "$WORK/hatch-explode.got" || fail "the exploded hatches were not read"
printf '%s\n' "$hatches_want" | LC_ALL=C sort | diff - <(LC_ALL=C sort "$WORK/hatch-explode.got") > "$WORK/hatch-explode.diff" ||
  fail "the exploded hatches: $(cat "$WORK/hatch-explode.diff")"

# 4. The half discs, exploded: each hatch's elliptic edge (centre, half-axis, ratio) and the area
#    of its outline as ezdxf reads it; then korvex reads the DXF back and LISTs their areas.
cat > "$WORK/discs.py" <<'PY'
import math, sys, ezdxf
from ezdxf import path
out = []
for e in ezdxf.readfile(sys.argv[1]).modelspace().query("HATCH"):
    edges = [g for p in e.paths if hasattr(p, "edges") for g in p.edges]
    # The outline walked edge by edge, an elliptic edge's ends read as angles from its major axis
    # (a clockwise one on its own side of it), in 20000 steps; and ezdxf's own path of it (cubic
    # pieces, good to two decimals).
    pts = []
    for g in edges:
        if g.EDGE_TYPE == "LineEdge":
            pts += [g.start, g.end]
            continue
        c, M, r = g.center, g.major_axis, g.ratio
        side = 1 if g.ccw else -1
        m = (-M[1] * r * side, M[0] * r * side)
        s0, s1 = (math.atan2(math.sin(math.radians(a)), r * math.cos(math.radians(a))) for a in (g.start_angle, g.end_angle))
        while s1 <= s0:
            s1 += 2 * math.pi
        for k in range(20001):
            s = s0 + (s1 - s0) * k / 20000
            pts.append((c[0] + M[0] * math.cos(s) + m[0] * math.sin(s), c[1] + M[1] * math.cos(s) + m[1] * math.sin(s)))
    area = abs(sum(pts[i][0] * pts[i - 1][1] - pts[i - 1][0] * pts[i][1] for i in range(len(pts)))) / 2
    bez = [v for p in path.from_hatch(e) for v in p.flattening(1e-7)]
    coarse = abs(sum(bez[i][0] * bez[i - 1][1] - bez[i - 1][0] * bez[i][1] for i in range(len(bez)))) / 2
    for g in edges:
        if g.EDGE_TYPE == "EllipseEdge":
            out.append("ellipse at %.6f %.6f axis %.6f ratio %.6f area %.6f (%.2f)" % (
                g.center[0], g.center[1], math.hypot(g.major_axis[0], g.major_axis[1]), g.ratio, area, coarse))
print("\n".join(sorted(out)))
PY
run disc-explode '@open C:\\in\\discs.dxf\nEXPLODE\n@select all\n\n@saveas C:\\out\\discs.dxf\n@close\n'
"$py" "$WORK/discs.py" "$WORK/c/out/discs.dxf" > "$WORK/disc-explode.got" || fail "the exploded half discs were not read"
diff - "$WORK/disc-explode.got" > "$WORK/disc-explode.diff" <<'WANT' || fail "the exploded half discs: $(cat "$WORK/disc-explode.diff")"
ellipse at -6.000000 2.000000 axis 6.000000 ratio 0.333333 area 18.849556 (18.85)
ellipse at 13.464102 27.000000 axis 4.000000 ratio 0.500000 area 12.566371 (12.57)
ellipse at 14.000000 5.000000 axis 4.000000 ratio 0.500000 area 12.566371 (12.57)
WANT
run disc-list '@open C:\\out\\discs.dxf\nLIST\n@select all\n\n@close\n'
[ "$(grep -o 'area [0-9.]*' "$WORK/disc-list.out" | sort | tr '\n' ' ')" = "area 12.57 area 12.57 area 18.85 " ] ||
  fail "the half discs read back: $(cat "$WORK/disc-list.out")"

# 5. The spline hatches, exploded: each spline edge's control points and knots, and the area of the
#    outline walked on the spline (de Boor in 20000 steps) and its line; then LIST after reading back.
cat > "$WORK/splines.py" <<'PY'
import sys, ezdxf
def de_boor(p, u, ctrl, t):
    k = max(i for i in range(p, len(ctrl)) if u[i] <= t) if t < u[len(ctrl)] else len(ctrl) - 1
    d = [list(ctrl[j + k - p]) for j in range(p + 1)]
    for r in range(1, p + 1):
        for j in range(p, r - 1, -1):
            a = (t - u[j + k - p]) / (u[j + 1 + k - r] - u[j + k - p])
            d[j] = [(1 - a) * d[j - 1][c] + a * d[j][c] for c in (0, 1)]
    return d[p]
out = []
for e in ezdxf.readfile(sys.argv[1]).modelspace().query("HATCH"):
    edges = [g for p in e.paths for g in p.edges]
    pts, desc = [], ""
    for g in edges:
        if g.EDGE_TYPE == "LineEdge":
            pts += [tuple(g.start), tuple(g.end)]
            continue
        assert g.EDGE_TYPE == "SplineEdge", g.EDGE_TYPE
        u, ctrl = list(g.knot_values), [tuple(c)[:2] for c in g.control_points]
        lo, hi = u[g.degree], u[len(ctrl)]
        pts += [tuple(de_boor(g.degree, u, ctrl, lo + (hi - lo) * k / 20000)) for k in range(20001)]
        desc = "degree %d knots %s control %s" % (
            g.degree, " ".join("%g" % v for v in u), " ".join("(%.6f %.6f)" % c for c in ctrl))
    area = abs(sum(pts[i][0] * pts[i - 1][1] - pts[i - 1][0] * pts[i][1] for i in range(len(pts)))) / 2
    out.append("%s area %.6f" % (desc, area))
print("\n".join(sorted(out)))
PY
run spline-explode '@open C:\\in\\splines.dxf\nEXPLODE\n@select all\n\n@saveas C:\\out\\splines.dxf\n@close\n'
"$py" "$WORK/splines.py" "$WORK/c/out/splines.dxf" > "$WORK/spline-explode.got" || fail "the exploded spline hatches were not read"
diff - "$WORK/spline-explode.got" > "$WORK/spline-explode.diff" <<'WANT' || fail "the exploded spline hatches: $(cat "$WORK/spline-explode.diff")"
degree 2 knots 0 0 0 1 2 2 2 control (-4.000000 2.000000) (-5.000000 8.000000) (-7.000000 8.000000) (-8.000000 2.000000) area 16.000000
degree 2 knots 0 0 0 1 2 2 2 control (10.000000 25.000000) (10.732051 27.732051) (14.196152 29.732051) (16.928203 29.000000) area 10.666667
degree 2 knots 0 0 0 1 2 2 2 control (10.000000 5.000000) (12.000000 7.000000) (16.000000 7.000000) (18.000000 5.000000) area 10.666667
WANT
run spline-list '@open C:\\out\\splines.dxf\nLIST\n@select all\n\n@close\n'
[ "$(grep -o 'area [0-9.]*' "$WORK/spline-list.out" | sort | tr '\n' ' ')" = "area 10.67 area 10.67 area 16.00 " ] ||
  fail "the spline hatches read back: $(cat "$WORK/spline-list.out")"
echo "uneven curves: ok"
