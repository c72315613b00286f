#!/usr/bin/env bash
# End to end: the ground shadows of curved walls of other sweeps, radii and heights under the sun
# from the south, towards (0, -1, 1), so that each edge at the height z throws its shadow z to the
# north. The saved DXF is read back: each wall's shadow is a ground hatch, its area within 0.5 %
# of the arc's figure and, to 1e-4, the figure of the chords the body is faceted by.
# Each wall bulges north, symmetric about the line x = xc through its centre (xc, yc), over the
# sweep s (from 90 - s/2 to 90 + s/2 degrees), t thick (faces R = r + t/2 and r - t/2), h high.
# With s at most a half round each line running north meets the footprint once, so the shadow is
# the footprint swept h north: the ring's sector (R^2 - (r - t/2)^2) / 2 s plus h times the
# footprint's width 2 R sin(s / 2) (its outer corners at the ends, where the radial end faces
# meet the outer circle). The body has k = ceil(71 s / 360) chords on each face (vertices on the
# circles), whose sector holds k sin(s / k) / s of the ring's; the width is the same.
#   F 120 deg about (12, 7), r 3.30, t 0.365, 2.60 high on the upper storey (base 3.00: the
#     shadow starts 3.00 north of the footprint and is as large): sector 2.522699, width
#     6.031867, arc 18.205553; k 24, chords 18.202352
#   G 150 deg about (-30, 20), r 8.25, t 0.30, 2.80 high, drawn clockwise: sector 6.479535, width
#     16.227554, arc 51.916686; k 30, chords 51.908465
#   H 90 deg about (60, -10), r 2.40, t 0.30, 2.50 high: sector 1.130973, width 3.606245, arc
#     10.146585; k 18, chords 10.145150
# The shadow's southmost points are the footprint's, the inner corners at the ends, yc + (r - t/2)
# sin(90 - s/2), shifted north by the base: F 7 + 3.1175 sin 30 + 3.00 = 11.558750, G 20 + 8.10
# sin 15 = 22.096434, H -10 + 2.25 sin 45 = -8.409010.
# Past a half round a line running north may meet the footprint twice, and the sweep closes the
# gap between the two pieces only where it is no wider than h:
#   K 270 deg about (80, 40), r 2.40, t 0.30 (faces 2.25 and 2.55), 2.50 high, open to the south
#     (its ends at -45 and 225 deg). The line x = 80 + u (u >= 0, the shadow being symmetric)
#     meets the north band [sqrt(2.25^2 - u^2), sqrt(2.55^2 - u^2)] only while u < 2.25 / sqrt 2
#     = 1.590990; up to u = 2.25 also a south piece, below the inner circle, whose gap to the band,
#     2 sqrt(2.25^2 - u^2), the sweep closes from u1 = sqrt(2.25^2 - 1.25^2) = 1.870829 on; past
#     2.25 one piece through the side. The shadow is the ring's sector 0.72 x 3 pi / 2 = 3.392920,
#     plus 2.50 times the width of the pieces, the footprint's 5.10 and the south pieces' still
#     apart, 2 (1.870829 - 1.590990) = 0.559677: 14.149192; plus the gaps closed, 2 x 2 times the
#     integral of sqrt(2.25^2 - u^2) over u1 .. 2.25, with the antiderivative (u sqrt(a^2 - u^2) +
#     a^2 asin(u / a)) / 2 = 1.286867: in all 18.828979, the arc's figure. The chords' figure has
#     no closed form here: the same slices taken across the faceted footprint (k 54, vertices
#     every 5 deg from -45 deg on both circles) and integrated in 200,000 strips give 18.816970,
#     which the shadow matches to 1e-4. The shadow's southmost points are the outer corners
#     of the end faces, 40 - 2.55 sin 45 = 38.196878; its northmost the crown's 40 + 2.55 + 2.50
#     = 45.05, where a vertex of the faceted face lies (chords of 5 deg from -45 deg).
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need_ezdxf "the curved walls' shadows are not read back"
mkdir -p "$WORK/registry" "$WORK/c/out"
cat > "$WORK/arcs.scene" << 'SCENE'
units metres
wall -37.968888067 22.135257122 -22.031111933 22.135257122 0.3 2.8 -0.767326987979
wall 61.697056275 -8.302943725 58.302943725 -8.302943725 0.3 2.5 0.414213562373
wall 81.697056275 38.302943725 78.302943725 38.302943725 0.3 2.5 2.414213562373
storey 3.0
wall 14.857883832 8.65 9.142116168 8.65 0.365 2.6 0.577350269190
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/arcs.scene" "$WORK/c/out/arcs.dwg" > /dev/null || fail "the drawing was not built"
cat > "$WORK/arcs.kvs" << 'KVS'
@load ZevaShadowUi
@load KvDemoShadow
@load KvDemoObjects
@open C:\out\arcs.dwg
@dialog ZevaShadowUi:1000 { select 1013 0; set 1012 "0"; set 1015 "-1"; set 1016 "1"; check 1018; ok }
ZEVA_SHADOW
@select all
SHADOWBLOCKS
@saveas C:\out\arcs.dxf
KVS
korvex --script "$WORK/arcs.kvs" --transcript "$WORK/arcs.txt" > "$WORK/arcs.out" 2> "$WORK/arcs.err" \
  || fail "the shadow run failed: $(cat "$WORK/arcs.err")"
[ -s "$WORK/c/out/arcs.dxf" ] || fail "no DXF written: $(tail -5 "$WORK/arcs.txt")"
"$py" - "$WORK/c/out/arcs.dxf" > "$WORK/check.txt" 2>&1 << 'PY' || fail "the curved walls' shadows: $(cat "$WORK/check.txt")"
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
blocks = [b for b in doc.blocks if b.name.startswith("Schatten")]
assert len(blocks) == 1, [b.name for b in blocks]
shoelace = lambda p: sum(p[k - 1][0] * p[k][1] - p[k][0] * p[k - 1][1] for k in range(len(p))) / 2
# wall: (x range, arc's figure, chords' figure, the shadow's southmost y and northmost y (None:
# not checked))
walls = {"F": ((8, 16), 18.205553, 18.202352, 11.558750, None), "G": ((-39, -21), 51.916686, 51.908465, 22.096434, None),
         "H": ((58, 62), 10.146585, 10.145150, -8.409010, None), "K": ((77, 83), 18.828979, 18.816970, 38.196878, 45.05)}
areas, south, north = {}, {}, {}
for h in blocks[0].query("HATCH"):
    if tuple(round(v, 9) for v in h.dxf.extrusion) != (0, 0, 1):
        continue
    for path in h.paths:
        loop = [(v[0], v[1]) for v in path.vertices]
        xs = [v[0] for v in loop]
        key = next((k for k, (r, *_) in walls.items() if r[0] < min(xs) and max(xs) < r[1]), None)
        if key is None:
            sys.exit("a shadow loop of no wall: x %.3f .. %.3f" % (min(xs), max(xs)))
        areas[key] = areas.get(key, 0.0) + abs(shoelace(loop))
        south[key] = min(south.get(key, 1e9), min(v[1] for v in loop))
        north[key] = max(north.get(key, -1e9), max(v[1] for v in loop))
bad = []
for key, (_, arc, chords, edge, top) in walls.items():
    got = areas.get(key)
    if got is None:
        bad.append("%s: no shadow" % key)
        continue
    if abs(got - chords) > 1e-4 or abs(got - arc) > 0.005 * arc:
        bad.append("%s: the shadow holds %.6f, not %.6f (the arc's %.6f)" % (key, got, chords, arc))
    if abs(south[key] - edge) > 1e-6:
        bad.append("%s: the shadow's southmost y is %.6f, not %.6f" % (key, south[key], edge))
    if top is not None and abs(north[key] - top) > 1e-6:
        bad.append("%s: the shadow's northmost y is %.6f, not %.6f" % (key, north[key], top))
print("\n".join(bad) if bad else "areas %r" % areas)
sys.exit(1 if bad else 0)
PY
echo "shadows of curved walls: each within 0.5 % of the arc's, the chords' figure exactly"
