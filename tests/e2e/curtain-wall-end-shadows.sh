#!/usr/bin/env bash
# End to end: a curtain wall ending at a wall's end closes the corner in 3D, seen in its shadow.
# Under a sun straight overhead, (0, 0, 1), each object's ground shadow is its footprint, so the
# shadow of a corner is the union of the wall's and the curtain wall's plans. The saved DXF is
# read back: the ground hatches of each corner must hold that union's area, in one loop.
# Curtain walls 0.10 deep, members 0.05, 12.00 high; walls 0.30 thick, 2.50 high, 5.00 or 3.00
# long, each wall's end square (a wall does not clean up against a curtain wall).
#
# Right angle, the curtain wall's end: (55, 0)-(60, 0) and the wall (60, 0)-(60, 5). The member
# spans the wall's width and the part of the band before the wall's end line, [59.85, 60.15] x
# [-0.05, 0] = 0.015; the band stops at 59.85, 4.85 x 0.10 = 0.485; the wall 5 x 0.3 = 1.5. Nothing
# overlaps: 2.000. A square end at x = 60 would leave the notch [60, 60.15] x [-0.05, 0] open
# and put [59.85, 60] x [0, 0.05] inside the wall: 1.5 + 0.5 - 0.0075 = 1.9925.
# Right angle, mirrored: (55, 20)-(60, 20), the wall (60, 20)-(60, 15) leaving to the right: the
# member [59.85, 60.15] x [20, 20.05]: 2.000.
# Obtuse: (75, 0)-(80, 0), the wall (80, 0)-(83, 4) leaving along (0.6, 0.8); the member is the
# quadrilateral (79.85, 0.05), (79.88, 0.09), (80.066667, -0.05), (79.85, -0.05) of 0.016667
# (derived in curtain-corner-bodies.sh, moved by 20 along x), its edge from (79.88, 0.09) on the
# wall's end line; the band 4.85 x 0.10: 1.5 + 0.485 + 0.016667 = 2.001667.
# Turned 30 degrees, off the origin, the curtain wall's start: P = (-40, 70), the curtain wall
# along d = (cos 30, sin 30) to P + 4 d = (-36.535898, 72), the wall from P + 3 n =
# (-41.5, 72.598076), n = (-sin 30, cos 30), to P. In (d, n): the member [-0.15, 0.15] x
# [-0.05, 0] = 0.015, the band from 0.15 to 4, 3.85 x 0.10 = 0.385, the wall 3 x 0.3 = 0.9: 1.300
# (square: 0.9 + 0.4 - 0.0075 = 1.2925).
# Sharp, 15 degrees: the wall (90, 0)-(96, 0), the curtain wall from (90, 0) along (cos 15, sin 15),
# 4 long. It stops on the wall's face y = 0.15, which its baseline crosses 0.15 / sin 15 = 0.579555
# along it: the band beyond, 0.10 x (4 - 0.579555) = 0.342045, and the wall 6 x 0.3 = 1.8: 2.142045.
# Its square end would put the corner 0.05 (-sin 15, cos 15) 0.012941 behind the wall's end line:
# a triangle 0.012941 x 0.048296 / 2 = 0.000313 more.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=../../samples/ezdxf-python.sh
source "$SAMPLES/ezdxf-python.sh"
mkdir -p "$WORK/registry" "$WORK/c/out"
cat > "$WORK/ends.scene" <<'SCENE'
units metres
wall 60 0 60 5 0.3 2.5
curtainwall 55 0 60 0 12
curtainwall 55 20 60 20 12
wall 60 20 60 15 0.3 2.5
wall 80 0 83 4 0.3 2.5
curtainwall 75 0 80 0 12
wall -41.5 72.598076 -40 70 0.3 2.5
curtainwall -40 70 -36.535898 72 12
wall 90 0 96 0 0.3 2.5
curtainwall 90 0 93.863703 1.035276 12
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/ends.scene" "$WORK/c/out/ends.dwg" > /dev/null || fail "the drawing was not built"
cat > "$WORK/ends.kvs" <<'KVS'
@load ZevaShadowUi
@load KvDemoShadow
@load KvDemoObjects
@open C:\out\ends.dwg
@dialog ZevaShadowUi:1000 { select 1013 0; set 1012 "0"; set 1015 "0"; set 1016 "1"; check 1018; ok }
ZEVA_SHADOW
@select all
@saveas C:\out\ends.dxf
KVS
korvex --script "$WORK/ends.kvs" --transcript "$WORK/ends.txt" > "$WORK/ends.out" 2> "$WORK/ends.err" \
  || fail "the shadow run failed: $(cat "$WORK/ends.err")"
[ -s "$WORK/c/out/ends.dxf" ] || fail "no DXF written: $(tail -5 "$WORK/ends.txt")"

PY="$(ezdxf_python)"
[ -n "$PY" ] || fail "no python3 with ezdxf"
"$PY" - "$WORK/c/out/ends.dxf" <<'PY' || fail "the corners' ground shadows are not the union of their plans"
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
blocks = [b for b in doc.blocks if b.name.startswith("Schatten")]
assert len(blocks) == 1, [b.name for b in blocks]
def shoelace(p):
    return sum(p[k - 1][0] * p[k][1] - p[k][0] * p[k - 1][1] for k in range(len(p))) / 2
areas, loops = {}, {}
for h in blocks[0].query("HATCH"):
    if tuple(round(v, 9) for v in h.dxf.extrusion) != (0, 0, 1):
        continue
    for path in h.paths:
        ring = [(v[0], v[1]) for v in path.vertices]
        x, y = ring[0]
        key = "turned" if x < -30 else "sharp" if x > 88 else "obtuse" if x > 70 else "mirrored" if y > 10 else "right"
        areas[key] = areas.get(key, 0.0) + abs(shoelace(ring))
        loops[key] = loops.get(key, 0) + 1
expected = {"right": 2.0, "mirrored": 2.0, "obtuse": 2.001667, "turned": 1.3, "sharp": 2.142045}
for k, v in expected.items():
    assert abs(areas.get(k, 0) - v) < 2e-5, (k, areas.get(k), v, areas)
assert loops == {k: 1 for k in expected}, ("one loop round each corner", loops)
print(" ".join("%s %.6f" % (k, areas[k]) for k in expected))
PY
echo "curtain-wall ends against walls: closed in their shadows"
