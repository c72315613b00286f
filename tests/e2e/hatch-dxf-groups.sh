#!/usr/bin/env bash
# End to end: hatches from outside (written with python3-ezdxf) keep what the file says of their
# spline edges and their patterns, through the user's commands, the drawing file and the DXF
# written back (read again with ezdxf).
#
# 1. A periodic spline edge with fit points and end tangents: degree 3, the control points of the
#    square (0, 0) (4, 0) (4, 4) (0, 4) wrapped round (the first three again), knots 0 … 10, so the
#    curve closes on itself; fit points at the knots 3 … 6, (P[i] + 4 P[i+1] + P[i+2]) / 6:
#    (10/3, 2/3) (10/3, 10/3) (2/3, 10/3) (2/3, 2/3); tangents (1, 1) at the start and (-1, 2) at
#    the end. The hatch lies in a block referenced at (10, 5) with the factors (2, 1): EXPLODE gives
#    the hatch whose points are (10 + 2x, 5 + y) and whose tangents are (2 tx, ty); knots, degree
#    and the periodic flag stay. Saved, reopened and written as DXF, the edge says the same. A
#    second EXPLODE gives the spline itself: periodic and closed, the same control and fit points.
#    Before, the edge went out as not periodic and without its fit points.
# 2. A hatch "EIGEN" with its own definition lines over (0, 0)-(4, 2) (0 degrees from (0, 0.25),
#    offset (0, 0.5); 90 degrees from (0.25, 0.1), offset (-1, 0), dashes 0.3 -0.2), and a hatch
#    "UNBEKANNT" over (0, 3)-(4, 4) named without a definition, MOVEd by (10, 5): the lines'
#    bases move with it, (10, 5.25) and (10.25, 5.1); angles, offsets and dashes stay; the unknown
#    name stays without lines. Saved, reopened and written as DXF. Before, the first hatch was kept
#    as a foreign object that MOVE could not carry its lines with.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the hatches' groups are not checked"
mkdir -p "$WORK/c/in" "$WORK/c/out"

"$py" - "$WORK/c/in/ring.dxf" "$WORK/c/in/patterns.dxf" <<'PY'
import sys, ezdxf
doc = ezdxf.new("R2010")
b = doc.blocks.new("Ring")
square = [(0, 0), (4, 0), (4, 4), (0, 4)]
edges = b.add_hatch().paths.add_edge_path()
edges.add_spline(control_points=square + square[:3], knot_values=list(range(11)), degree=3, periodic=1,
                 fit_points=[(10 / 3, 2 / 3), (10 / 3, 10 / 3), (2 / 3, 10 / 3), (2 / 3, 2 / 3)],
                 start_tangent=(1, 1), end_tangent=(-1, 2))
doc.modelspace().add_blockref("Ring", (10, 5), dxfattribs={"xscale": 2, "yscale": 1})
doc.saveas(sys.argv[1])
doc = ezdxf.new("R2010")
msp = doc.modelspace()
h = msp.add_hatch()
h.set_pattern_fill("EIGEN", pattern_type=2,
                   definition=[[0, (0, 0.25), (0, 0.5), []], [90, (0.25, 0.1), (-1, 0), [0.3, -0.2]]])
h.paths.add_polyline_path([(0, 0), (4, 0), (4, 2), (0, 2)], is_closed=True)
h = msp.add_hatch()
h.set_pattern_fill("UNBEKANNT")
h.pattern = None
h.paths.add_polyline_path([(0, 3), (4, 3), (4, 4), (0, 4)], is_closed=True)
doc.saveas(sys.argv[2])
PY

run() { # name, script text
  printf '%b' "$2" > "$WORK/$1.kvs"
  korvex --script "$WORK/$1.kvs" --transcript "$WORK/$1.txt" > "$WORK/$1.out" 2> "$WORK/$1.err" \
    || fail "$1: the run failed: $(cat "$WORK/$1.err")"
}
# The hatches' spline edges and patterns (each with its lines in order) and the splines of a DXF,
# sorted.
cat > "$WORK/groups.py" <<'PY'
import sys, ezdxf
def f(*v):
    return " ".join("%.6f" % (0.0 if abs(x) < 5e-7 else x) for x in v)
def pts(ps):
    return " ".join("(%s)" % f(*tuple(p)[:2]) for p in ps)
out = []
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() == "HATCH":
        for g in (g for p in e.paths for g in getattr(p, "edges", [])):
            if g.EDGE_TYPE == "SplineEdge":
                t = lambda v: "none" if v is None else f(*tuple(v)[:2])
                out.append("edge degree %d periodic %d knots %s control %s fit %s tangents %s / %s" % (
                    g.degree, g.periodic, " ".join("%g" % k for k in g.knot_values), pts(g.control_points),
                    pts(g.fit_points), t(g.start_tangent), t(g.end_tangent)))
        if e.dxf.solid_fill == 0:
            lines = e.pattern.lines if e.pattern else []
            out.append("pattern %s type %d lines %d" % (e.dxf.pattern_name, e.dxf.pattern_type, len(lines)))
            for l in lines:
                out[-1] += "\n  line %s base %s offset %s dashes %s" % (
                    f(l.angle), f(*tuple(l.base_point)[:2]), f(*tuple(l.offset)[:2]), " ".join("%g" % d for d in l.dash_length_items))
    elif e.dxftype() == "SPLINE":
        out.append("spline degree %d closed %d periodic %d control %s fit %s" % (
            e.dxf.degree, e.closed, (e.dxf.flags & 2) // 2, pts(e.control_points), pts(e.fit_points)))
print("\n".join(sorted(out)))
PY
check() { # name, DXF, the figures by hand
  "$py" "$WORK/groups.py" "$2" > "$WORK/$1.got" || fail "$1: the DXF was not read"
  printf '%s\n' "$3" > "$WORK/$1.want"
  diff "$WORK/$1.want" "$WORK/$1.got" > "$WORK/$1.diff" || fail "$1: $(cat "$WORK/$1.diff")"
}

# 1. The reference exploded, saved, reopened and written out; then the hatch exploded.
run ring '@open C:\\in\\ring.dxf\nEXPLODE\n@select all\n\n@saveas C:\\out\\ring.dwg\n@close\n@open C:\\out\\ring.dwg\n@saveas C:\\out\\ring.dxf\nEXPLODE\n@select all\n\n@saveas C:\\out\\ring-spline.dxf\n@close\n'
control='(10.000000 5.000000) (18.000000 5.000000) (18.000000 9.000000) (10.000000 9.000000) (10.000000 5.000000) (18.000000 5.000000) (18.000000 9.000000)'
fit='(16.666667 5.666667) (16.666667 8.333333) (11.333333 8.333333) (11.333333 5.666667)'
check ring "$WORK/c/out/ring.dxf" \
  "edge degree 3 periodic 1 knots 0 1 2 3 4 5 6 7 8 9 10 control $control fit $fit tangents 2.000000 1.000000 / -2.000000 2.000000"
check ring-spline "$WORK/c/out/ring-spline.dxf" "spline degree 3 closed 1 periodic 1 control $control fit $fit"

# 2. The pattern hatches moved, saved, reopened and written out.
run patterns '@open C:\\in\\patterns.dxf\nMOVE\n@select all\n\n0,0\n10,5\n@saveas C:\\out\\patterns.dwg\n@close\n@open C:\\out\\patterns.dwg\n@saveas C:\\out\\patterns.dxf\n@close\n'
check patterns "$WORK/c/out/patterns.dxf" "pattern EIGEN type 2 lines 2
  line 0.000000 base 10.000000 5.250000 offset 0.000000 0.500000 dashes 
  line 90.000000 base 10.250000 5.100000 offset -1.000000 0.000000 dashes 0.3 -0.2
pattern UNBEKANNT type 1 lines 0"
echo "hatch DXF groups: ok"
