#!/usr/bin/env bash
# End to end: the ground shadow of the T house's walls (tests/e2e/tee-turned.scene, its walls
# only, no openings), as placed and moved by (250, -130), under the sun from the south towards
# (0, -1, 1): each top edge (2.5 high) throws its shadow 2.5 to the north. The saved DXF is read
# back: the ground hatch (its loops even-odd, a loop inside another a hole) holds the area below.
#
# By hand, in the house's own frame (the scene's lines turned back by 30 degrees; areas do not
# turn): the sun's sweep is d = 2.5 (sin 30, cos 30) = (1.25, 2.165064). Faces, the walls centred
# on their lines: the stem's walls and the bar's inner west wall 0.30 (faces at 0.15), the others
# 0.24 (0.12). The arc wall (0, 10)-(0, 6) of bulge -0.1 bulges 0.2 into the bar: radius
# (2^2 + 0.2^2) / 0.4 = 10.1 about (-9.9, 8), faces 9.98 (outside) and 10.22 (inside).
# Corners on the arc, each where a face's circle meets the neighbour's face (y = 8 + ...):
#   outer (-0.147769, 10.12) and (-0.154339, 5.85), inner (0.145596, 9.88) and (0.151164, 6.15).
# Each face of the arc from corner to corner, 24.7 and 21.0 degrees, takes ceil(71 x its share of
# a turn) = 5 chords, corners evenly by angle on its circle: outer (-0.001413, 9.272153)
# (0.071374, 8.414851) (0.070050, 7.554466) (-0.005375, 6.697392), inner (0.256422, 9.138197)
# (0.312546, 8.390264) (0.313666, 7.640228) (0.259775, 6.892131).
# The walls close at their corners, so they cover the ring between
#   O: (3.85, -0.15) (8.15, -0.15) (8.15, 5.88) (12.12, 5.88) (12.12, 10.12), the outer chords,
#      (3.85, 5.85): 4.30 x 10.27 + 3.97 x 4.24 + 16.451868 (west of x 3.85, by the shoelace over
#      the chords) = 77.445668;
#   I: (4.15, 0.15) (7.85, 0.15) (7.85, 6.12) (11.88, 6.12) (11.88, 9.88), the inner chords,
#      (4.15, 6.15): 3.70 x 9.73 + 4.03 x 3.76 + 14.515796 = 65.669596;
# the ring 11.776072. On each line along d the shadow is every stretch of the ring carried
# |d| on, or to the next stretch where that is nearer. So it is the ring plus, per edge a line
# leaves the ring through, the edge across d times |d| (|e x d|), less what lies beyond the next
# stretch near the corners where that comes within |d|:
#   edges left: x 8.15 (6.03 x 1.25), x 12.12 (4.24 x 1.25), y 10.12 (12.267769 x 2.165064),
#   into the court y 0.15 (3.70 x 2.165064), x 4.15 (6.00 x 1.25), y 6.15 (3.998836 x 2.165064),
#   y 6.12 (4.03 x 2.165064), the inner chords (|(0.005568, -3.73) x d| = 4.674555): 76.966230;
#   corners: the outer one at (8.15, 5.88) and the court's (7.85, 0.15) and (11.88, 6.12), each
#   1.25 x 2.165064 / 2 = 1.353165; the court's at the arc's top (0.145596, 9.88), whose chords
#   from Q = (0.313554, 7.714936), 2.165064 below the top face, reach it within |d|:
#   |(T - Q) x d| = 3.069970 less the area the lines sweep to the top face, the polygon Q,
#   Q + d, T and the chords' corners down to Q, 1.458734: 1.611235.
# Shadow: 11.776072 + 76.966230 - 3 x 1.353165 - 1.611235 = 83.071573, in one hatch with a
# hole (the lit part of the court).
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need_ezdxf "the T house's ground shadow read back from the DXF"
mkdir -p "$WORK/registry" "$WORK/c/out"
for place in here moved; do
  # The scene's styles and walls; moved (ten digits: awk prints six otherwise).
  awk -v CONVFMT=%.10g -v moved="$([ "$place" = moved ] && echo 1 || echo 0)" '
    $1 == "units" || $1 == "material" || $1 == "wallstyle" { print }
    $1 == "wall" { if (moved) { $2 += 250; $3 -= 130; $4 += 250; $5 -= 130 } print }' \
    "$(dirname "$0")/tee-turned.scene" > "$WORK/$place.scene"
  [ "$(grep -c '^wall ' "$WORK/$place.scene")" = 8 ] || fail "the T house has not its 8 walls"
  "$PRODUCT/Bin/kvmksample" "$WORK/$place.scene" "$WORK/c/out/$place.dwg" > /dev/null || fail "the $place drawing was not built"
  cat > "$WORK/$place.kvs" <<KVS
@load ZevaShadowUi
@load KvDemoShadow
@load KvDemoObjects
@open C:\\out\\$place.dwg
@dialog ZevaShadowUi:1000 { select 1013 0; set 1012 "0"; set 1015 "-1"; set 1016 "1"; ok }
ZEVA_SHADOW
@select all
@saveas C:\\out\\$place.dxf
KVS
  korvex --script "$WORK/$place.kvs" --transcript "$WORK/$place.txt" > "$WORK/$place.out" 2> "$WORK/$place.err" \
    || fail "the shadow run ($place) failed: $(cat "$WORK/$place.err")"
  [ -s "$WORK/c/out/$place.dxf" ] || fail "no DXF written ($place): $(tail -5 "$WORK/$place.txt")"
  "$py" - "$WORK/c/out/$place.dxf" "$place" <<'PY' || fail "the T house's ground shadow ($place) is not the hand figure"
import sys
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
ground = [h for h in blocks[0].query("HATCH") if tuple(round(v, 9) for v in h.dxf.extrusion) == (0, 0, 1)]
assert len(ground) == 1, ("one ground hatch", len(ground))
loops = [[(v[0], v[1]) for v in path.vertices] for path in ground[0].paths]
area = 0.0
for i, loop in enumerate(loops):
    depth = sum(inside(loop[0], other) for j, other in enumerate(loops) if j != i)
    area += (-1) ** depth * abs(shoelace(loop))
assert len(loops) == 2, ("the outline and the court's lit hole", len(loops))
assert abs(area - 83.071573) < 1e-5, (sys.argv[2], area)
PY
done
echo "shadow of the T house: ok"
