#!/usr/bin/env bash
# End to end: the shadows of a courtyard of walls, a curved wall and a box under the sun from the
# south, towards (0, -1, 1), so that each top edge throws its shadow its height (l) to the north.
# The saved DXF is read back: each shadow is a hatch whose loops, a loop inside another counted as
# a hole, hold the shadow's area. The plan picture is read back at pixels inside the shadows
# (filled in the shadow hatch's tone) and inside the courtyard's lit hole (left white).
#
# Areas, derived by hand:
# - courtyard: walls 0.30 thick, 2.0 high on the centre-line rectangle (0, 0)-(4, 3). The ground
#   shadow spans x -0.15 ... 4.15 and y -0.15 ... 3.15 + 2.0 = 5.15, less the lit part of the court:
#   between the south wall's shadow (0.15 + 2.0 = 2.15) and the north wall's inner face (2.85),
#   x 0.15 ... 3.85: 4.30 x 5.30 - 3.70 x 0.70 = 22.79 - 2.59 = 20.20, a hatch with a hole;
# - half round north of (20, 10), r 5, 0.30 thick, 2.0 high: footprint swept 2.0 north,
#   (5.15^2 - 4.85^2) / 2 x pi + 2.0 x 10.30 = 25.312389; the body has 36 chords on the half
#   round (none more than r / 1000 inside its arc), so the hatch holds
#   36 x 1.5 x sin(pi / 36) + 20.60 = 25.306408, within 0.5 % of the arc's figure;
# - box 2 x 1 x 1.5 at (30, 0): the footprint and 1.5 north of it, 2 x 2.5 = 5.00.
#
# Picture: the plan spans x -0.15 (courtyard) ... 32 (box) and y -0.15 ... 17.15 (the curved
# wall's shadow), 32.15 x 17.30 m, in 400 x 300 with 5 pixels of margin:
# s = min(390 / 32.15, 290 / 17.30) = 12.1306 px/m about the centre (15.925, 8.5), north up:
# column = 200 + s (x - 15.925), row from the top = 150 - s (y - 8.5).
# - (2.0, 2.5), the lit hole's middle (rows 218.5 ... 227.0): column 31.08, row 222.78: white;
# - (2.0, 4.15), the courtyard's shadow north of its north wall: 31.08, 202.77: tone;
# - (31.0, 1.75), the box's shadow: 382.87, 231.88: tone;
# - (20.0, 16.15), the curved wall's shadow north of its outer face: 249.43, 57.20: tone;
# - (20.0, 12.5), inside the half round, lit (its opening faces the sun): 249.43, 101.48: white.
# The tone is the hatch's colour (by layer: black on the white picture) three quarters of the way
# to the background: 191, 191, 191.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=../../samples/ezdxf-python.sh
source "$SAMPLES/ezdxf-python.sh"
mkdir -p "$WORK/registry" "$WORK/c/out"
cat > "$WORK/fills.scene" <<'SCENE'
units metres
wall 0 0 4 0 0.3 2.0
wall 4 0 4 3 0.3 2.0
wall 4 3 0 3 0.3 2.0
wall 0 3 0 0 0.3 2.0
wall 25 10 15 10 0.3 2.0 1
mass box 30 0 0  2 1 1.5
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/fills.scene" "$WORK/c/out/fills.dwg" > /dev/null || fail "the drawing was not built"
cat > "$WORK/fills.kvs" <<'KVS'
@load ZevaShadowUi
@load KvDemoShadow
@load KvDemoObjects
@open C:\out\fills.dwg
@dialog ZevaShadowUi:1000 { select 1013 0; set 1012 "0"; set 1015 "-1"; set 1016 "1"; check 1018; ok }
ZEVA_SHADOW
@select all
SHADOWBLOCKS
PLANPICTURE
C:\out\fills.bmp
@saveas C:\out\fills.dxf
KVS
korvex --script "$WORK/fills.kvs" --transcript "$WORK/fills.txt" > "$WORK/fills.out" 2> "$WORK/fills.err" \
  || fail "the shadow run failed: $(cat "$WORK/fills.err")"
[ -s "$WORK/c/out/fills.dxf" ] && [ -s "$WORK/c/out/fills.bmp" ] || fail "no DXF or picture written: $(tail -5 "$WORK/fills.txt")"

PY="$(ezdxf_python)"
[ -n "$PY" ] || fail "no python3 with ezdxf"
"$PY" - "$WORK/c/out/fills.dxf" <<'PY' || fail "the shadow hatches read back from the DXF do not hold the shadows' areas"
import math, sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
blocks = [b for b in doc.blocks if b.name.startswith("Schatten")]
assert len(blocks) == 1, [b.name for b in blocks]
def shoelace(p):
    return sum(p[k - 1][0] * p[k][1] - p[k][0] * p[k - 1][1] for k in range(len(p))) / 2
def inside(q, p):
    c = False
    for k in range(len(p)):
        (x1, y1), (x2, y2) = p[k - 1], p[k]
        if (y1 > q[1]) != (y2 > q[1]) and q[0] < x1 + (q[1] - y1) * (x2 - x1) / (y2 - y1):
            c = not c
    return c
# The ground hatches (normal +z): each loop even-odd, a loop inside an odd number of the
# hatch's other loops a hole, filed by the object whose shadow it bounds.
areas, loops_of = {}, {}
for h in blocks[0].query("HATCH"):
    if tuple(round(v, 9) for v in h.dxf.extrusion) != (0, 0, 1):
        continue
    loops = [[(v[0], v[1]) for v in path.vertices] for path in h.paths]
    for i, loop in enumerate(loops):
        depth = sum(inside(loop[0], other) for j, other in enumerate(loops) if j != i)
        xs = [v[0] for v in loop]
        key = "courtyard" if max(xs) < 5 else "curved" if max(xs) < 26 else "box"
        areas[key] = areas.get(key, 0.0) + (-1) ** depth * abs(shoelace(loop))
        loops_of[key] = loops_of.get(key, 0) + 1
expected = {"courtyard": 20.20, "curved": 36 * 1.5 * math.sin(math.pi / 36) + 20.60, "box": 5.00}
for k, v in expected.items():
    assert abs(areas.get(k, 0) - v) < 1e-4, (k, areas.get(k), v, areas)
assert abs(expected["curved"] - 25.312389) < 0.005 * 25.312389
assert loops_of == {"courtyard": 2, "curved": 1, "box": 1}, ("the courtyard's shadow has its hole", loops_of)
PY

W=255,255,255
T=191,191,191
python3 "$(dirname "$0")/bmp_pixels.py" "$WORK/c/out/fills.bmp" "the courtyard's lit hole:31.08:222.78:$W" \
  "the courtyard's shadow:31.08:202.77:$T" "the box's shadow:382.87:231.88:$T" \
  "the curved wall's shadow:249.43:57.20:$T" "inside the half round, lit:249.43:101.48:$W" \
  || fail "the picture does not fill the shadows and leave the lit ground white"
echo "shadow fills: ok"
