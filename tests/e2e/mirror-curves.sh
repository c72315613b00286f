#!/usr/bin/env bash
# End to end: MIRROR (sources erased) of curves that turn, read back from the saved DXF (python3-ezdxf)
# and by LIST. A mirror in the line through P at angle t sends p to P + R (p - P), R = [cos 2t,
# sin 2t; sin 2t, -cos 2t]; each arc lands where the mirror puts its middle, its normal up.
#
# 1. A drawing from outside (written with ezdxf):
#    - a closed lightweight polyline (2, 1) (6, 1) (6, 4) (2, 4), its first side a half circle of
#      bulge 1 about (4, 1), r 2, its middle (4, -1) below the side; area 12 + 2 pi = 18.28;
#    - the same outline 10 up as a 2D polyline at elevation 1.5, its half circle's middle (4, 9);
#    - an arc about (3, 5), r 2, from 0 to 90 degrees, its middle (3 + √2, 5 + √2);
#    - an ellipse arc about (5, 2), major axis (2, 0), ratio 0.5, parameters 0 to pi / 2, its
#      middle (5 + √2, 2 + √2 / 2).
#    Mirrored in x = 0 (through the origin, 90 degrees): x goes to -x, so the middles are (-4, -1),
#    (-4, 9), (-4.414214, 6.414214), (-6.414214, 2.707107). Mirrored in the line through (10, 4) at
#    30 degrees, R = [1/2, √3/2; √3/2, -1/2]: (4, -1) - P = (-6, -5) goes to (-3 - 2.5√3,
#    2.5 - 3√3), so (2.669873, 1.303848); (4, 9) - P = (-6, 5) to (-3 + 2.5√3, -3√3 - 2.5), so
#    (11.330127, -3.696152); the arc's middle to (9.297877, -2.044540), the ellipse's to
#    (7.087428, 1.541064). The polyline's area stays 18.28 (with its bulge left as it was the half
#    circle would lie inside: 12 - 2 pi = 5.72); the ellipse keeps its sweep of pi / 2.
# 2. A curved wall's 2D conversion: the half circle r 3 about (20, 10), 0.30 thick, from (23, 10)
#    anticlockwise to (17, 10), converted into a DXF, that DXF opened and mirrored. Its faces are
#    arcs r 2.85 and 3.15, their middles (20, 12.85) and (20, 13.15). Mirrored in the line through
#    (20, 0) at 30 degrees: (0, 12.85) goes to (12.85 √3/2, -12.85 / 2), so the middles lie at
#    (31.128426, -6.425) and (31.388234, -6.575); mirrored in x = 25 at (30, 12.85), (30, 13.15).
# 3. A reference to a block of a hatch and its outline (the polyline of 1.), mirrored through
#    (10, 4) at 30 degrees: EXPLODE gives both at the polyline's mirrored place, and the 2D
#    conversion writes the reference with X factor -1, which resolves to the same place.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the mirrored curves are not checked"
mkdir -p "$WORK/c/in" "$WORK/c/out"

# The middles of every arc a DXF holds (arcs, bulged segments of both kinds of polyline, ellipse
# arcs) in world coordinates, with the lightweight polylines' areas and the ellipses' sweeps.
cat > "$WORK/middles.py" <<'PY'
import math, sys, ezdxf

def bulge_middle(p, q, b):
    # Positive bulges turn anticlockwise from p to q: the arc lies to the right of the chord.
    mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
    return (mx + b / 2 * (q[1] - p[1]), my - b / 2 * (q[0] - p[0]))

def bulged_area(pts):
    area = 0.0
    for k, p in enumerate(pts):
        q = pts[(k + 1) % len(pts)]
        area += (p[0] * q[1] - q[0] * p[1]) / 2
        if p[2]:
            theta = 4 * math.atan(p[2])
            c = math.hypot(q[0] - p[0], q[1] - p[1])
            r = c / (2 * math.sin(theta / 2))
            area += r * r * (theta - math.sin(theta)) / 2
    return abs(area)

out = []
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    t = e.dxftype()
    if t == "ARC":
        sweep = (e.dxf.end_angle - e.dxf.start_angle) % 360 or 360
        a = math.radians(e.dxf.start_angle + sweep / 2)
        c, r, z = e.dxf.center, e.dxf.radius, e.dxf.extrusion[2]
        x, y = c[0] + r * math.cos(a), c[1] + r * math.sin(a)
        out.append("arc %.6f %.6f %g" % (x if z > 0 else -x, y, z))
    elif t == "LWPOLYLINE":
        pts = list(e.get_points("xyb"))
        for k, p in enumerate(pts):
            if p[2]:
                m = bulge_middle(p, pts[(k + 1) % len(pts)], p[2])
                out.append("polyline %.6f %.6f %g area %.2f" % (m[0], m[1], e.dxf.extrusion[2], bulged_area(pts)))
    elif t == "POLYLINE":
        pts = [(v.dxf.location[0], v.dxf.location[1], v.dxf.bulge) for v in e.vertices]
        for k, p in enumerate(pts):
            if p[2]:
                m = bulge_middle(p, pts[(k + 1) % len(pts)], p[2])
                out.append("2dpolyline %.6f %.6f at %.2f" % (m[0], m[1], e.dxf.elevation[2]))
    elif t == "HATCH":
        for path in e.paths:
            pts = [tuple(v) for v in getattr(path, "vertices", [])]  # a polyline path: x, y, bulge
            for k, p in enumerate(pts):
                if p[2]:
                    m = bulge_middle(p, pts[(k + 1) % len(pts)], p[2])
                    out.append("hatch %.6f %.6f area %.2f" % (m[0], m[1], bulged_area(pts)))
    elif t == "ELLIPSE":
        s, f = e.dxf.start_param, e.dxf.end_param
        sweep = (f - s) % (2 * math.pi) or 2 * math.pi
        c, a, n, k = e.dxf.center, e.dxf.major_axis, e.dxf.extrusion, e.dxf.ratio
        b = (k * (n[1] * a[2] - n[2] * a[1]), k * (n[2] * a[0] - n[0] * a[2]))  # n x a, scaled
        t = s + sweep / 2
        out.append("ellipse %.6f %.6f %g sweep %.6f" % (c[0] + a[0] * math.cos(t) + b[0] * math.sin(t),
                                                       c[1] + a[1] * math.cos(t) + b[1] * math.sin(t), n[2], sweep))
print("\n".join(sorted(out)))
PY

"$py" - "$WORK/c/in/curves.dxf" <<'PY'
import math, sys, ezdxf
doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_lwpolyline([(2, 1, 1), (6, 1, 0), (6, 4, 0), (2, 4, 0)], format="xyb", close=True)
p = msp.add_polyline2d([(2, 11, 0, 0, 1), (6, 11, 0, 0, 0), (6, 14, 0, 0, 0), (2, 14, 0, 0, 0)], format="xyseb",
                       close=True)
p.dxf.elevation = (0, 0, 1.5)
msp.add_arc((3, 5), 2, 0, 90)
msp.add_ellipse((5, 2), (2, 0, 0), 0.5, 0, math.pi / 2)
doc.saveas(sys.argv[1])
PY

# row: name, the mirror line's two points, then the middles by hand (sorted as the check sorts).
while IFS='|' read -r name first second want; do
  cat > "$WORK/$name.kvs" <<KVS
@open C:\\in\\curves.dxf
MIRROR
@select all

$first
$second
Yes
@saveas C:\\out\\$name.dxf
LIST
@select all

@close
KVS
  korvex --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" > "$WORK/$name.out" 2> "$WORK/$name.err" \
    || fail "$name: the mirror failed: $(cat "$WORK/$name.err")"
  "$py" "$WORK/middles.py" "$WORK/c/out/$name.dxf" > "$WORK/$name.got" || fail "$name: the DXF was not read"
  printf '%b\n' "$want" > "$WORK/$name.want"
  diff "$WORK/$name.want" "$WORK/$name.got" > "$WORK/$name.diff" || fail "$name: $(cat "$WORK/$name.diff")"
  # LIST measures the mirrored polyline: 12 + 2 pi, its half circle still outside the outline.
  grep -A3 '^KvDbPolyline ' "$WORK/$name.out" | grep -qx '  area 18.28' \
    || fail "$name: LIST gives the polyline $(grep -A3 '^KvDbPolyline ' "$WORK/$name.out" | grep area)"
done <<'ROWS'
x0|0,0|0,1|2dpolyline -4.000000 9.000000 at 1.50\narc -4.414214 6.414214 1\nellipse -6.414214 2.707107 1 sweep 1.570796\npolyline -4.000000 -1.000000 1 area 18.28
p30|10,4|10.866025403784439,4.5|2dpolyline 11.330127 -3.696152 at 1.50\narc 9.297877 -2.044540 1\nellipse 7.087428 1.541064 1 sweep 1.570796\npolyline 2.669873 1.303848 1 area 18.28
ROWS

# A reference to a block of a hatch and its outline, the loop as the polyline above, at the origin
# and not turned: mirrored (through (10, 4) at 30 degrees, as above), then exploded, both land
# where the mirror puts them, the half circle's middle at (2.669873, 1.303848), each 18.28 large.
printf 'units metres\ninsert Zeichen 0 0 0 2 1 1 6 1 0 6 4 0 2 4 0\n' > "$WORK/ref.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/ref.scene" "$WORK/c/out/ref.dwg" > /dev/null || fail "the reference scene was not built"
printf '@open C:\\out\\ref.dwg\nMIRROR\n@select all\n\n10,4\n10.866025403784439,4.5\nYes\nEXPLODE\n@select all\n\n@saveas C:\\out\\ref.dxf\nLIST\n@select all\n\n@close\n' \
  > "$WORK/ref.kvs"
korvex --script "$WORK/ref.kvs" --transcript "$WORK/ref.txt" > "$WORK/ref.out" 2> "$WORK/ref.err" \
  || fail "the reference's mirror failed: $(cat "$WORK/ref.err")"
"$py" "$WORK/middles.py" "$WORK/c/out/ref.dxf" > "$WORK/ref.got" || fail "the reference's DXF was not read"
printf 'hatch 2.669873 1.303848 area 18.28\npolyline 2.669873 1.303848 1 area 18.28\n' | diff - "$WORK/ref.got" \
  || fail "the mirrored reference's block did not explode mirrored"
[ "$(grep -c '^  area 18.28$' "$WORK/ref.out")" = 2 ] || fail "LIST of the exploded reference: $(grep area "$WORK/ref.out")"

# The curved wall, converted, then its plan mirrored.
printf 'units metres\nwall 23 10 17 10 0.3 2.5 1\n' > "$WORK/wall.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/wall.scene" "$WORK/c/out/wall.dwg" > /dev/null || fail "the wall scene was not built"
cat > "$WORK/convert.kvs" <<'KVS'
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\out\wall.dwg
@msgbox ok
@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\out\wall.dxf"; ok }
ZEVA_2DCONVERSIONS
@close
KVS
korvex --script "$WORK/convert.kvs" --transcript "$WORK/convert.txt" > "$WORK/convert.out" 2> "$WORK/convert.err" \
  || fail "the conversion failed: $(cat "$WORK/convert.err")"
[ -s "$WORK/c/out/wall.dxf" ] || fail "no DXF written: $(cat "$WORK/convert.txt")"
"$py" "$WORK/middles.py" "$WORK/c/out/wall.dxf" > "$WORK/wall.got"
printf 'arc 20.000000 12.850000 -1\narc 20.000000 13.150000 1\n' | diff - "$WORK/wall.got" \
  || fail "the converted faces are not the ones the mirror rows start from"
while IFS='|' read -r name first second want; do
  printf '@open C:\\out\\wall.dxf\nMIRROR\n@select all\n\n%s\n%s\nYes\n@saveas C:\\out\\%s.dxf\n@close\n' \
    "$first" "$second" "$name" > "$WORK/$name.kvs"
  korvex --script "$WORK/$name.kvs" --transcript "$WORK/$name.txt" > "$WORK/$name.out" 2> "$WORK/$name.err" \
    || fail "$name: the mirror failed: $(cat "$WORK/$name.err")"
  "$py" "$WORK/middles.py" "$WORK/c/out/$name.dxf" > "$WORK/$name.got" || fail "$name: the DXF was not read"
  printf '%b\n' "$want" > "$WORK/$name.want"
  diff "$WORK/$name.want" "$WORK/$name.got" > "$WORK/$name.diff" || fail "$name: $(cat "$WORK/$name.diff")"
done <<'ROWS'
wall-p30|20,0|20.866025403784439,0.5|arc 31.128426 -6.425000 1\narc 31.388234 -6.575000 1
wall-x25|25,0|25,1|arc 30.000000 12.850000 1\narc 30.000000 13.150000 1
ROWS
# The mirrored reference through the 2D conversion: it is copied as it is (X factor -1), and
# resolved from the written DXF its outline's half circle lies where EXPLODE put it above.
cat > "$WORK/refconvert.kvs" <<'KVS'
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\out\ref.dwg
MIRROR
@select all

10,4
10.866025403784439,4.5
Yes
@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\out\refplan.dxf"; ok }
ZEVA_2DCONVERSIONS
@close
KVS
korvex --script "$WORK/refconvert.kvs" --transcript "$WORK/refconvert.txt" > "$WORK/refconvert.out" \
  2> "$WORK/refconvert.err" || fail "the mirrored reference's conversion failed: $(cat "$WORK/refconvert.err")"
"$py" - "$WORK/c/out/refplan.dxf" > "$WORK/refplan.got" <<'PY' || fail "the converted reference: $(cat "$WORK/refplan.got")"
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace().query("INSERT"):
    print("insert x factor %g" % e.dxf.xscale)
    for v in e.virtual_entities():
        if v.dxftype() == "LWPOLYLINE":
            pts = list(v.get_points("xyb"))
            p, q = pts[0], pts[1]
            b = p[2]
            # In the polyline's own axes; a resolved reference turned over gives them a -Z normal.
            x, y = (p[0] + q[0]) / 2 + b / 2 * (q[1] - p[1]), (p[1] + q[1]) / 2 - b / 2 * (q[0] - p[0])
            print("polyline %.6f %.6f" % (x if v.dxf.extrusion[2] > 0 else -x, y))
PY
printf 'insert x factor -1\npolyline 2.669873 1.303848\n' | diff - "$WORK/refplan.got" \
  || fail "the converted mirrored reference is not the mirrored block"
echo "mirror curves: ok"
