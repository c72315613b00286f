#!/usr/bin/env bash
# End to end: the detail detach of a window far from the origin, on the T house turned 30
# degrees (tee-turned.scene) moved by (250, -130): the detail window (252.8, -129.5)-(256, -125.5)
# around the stem's south-west corner and the window 0.35 from it, placed at (300, -100) in the
# same drawing. The drawing saved as DXF is read back with python3-ezdxf: the detail block holds
# every line and hatch once, moved by the window's corner, so each hatch's corner inside the
# window is the end of a line of the block.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the detail is not checked"
mkdir -p "$WORK/c/out"
# The scene's walls, curtain walls and roof moved by (250, -130) (ten digits: awk prints six).
awk -v CONVFMT=%.10g '
  $1 == "wall" { $2 += 250; $3 -= 130; $4 += 250; $5 -= 130 }
  $1 == "curtainwall" { $2 += 250; $3 -= 130; $4 += 250; $5 -= 130 }
  $1 == "roof" { n = (NF - 2) / 3; for (i = 3 + n; i <= NF; i += 2) { $i += 250; $(i + 1) -= 130 } }
  { print }' "$(dirname "$0")/tee-turned.scene" > "$WORK/far.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/far.scene" "$WORK/c/out/far.dwg" > /dev/null || fail "the scene was not built"
cat > "$WORK/detail.kvs" <<'KVS'
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\out\far.dwg
@dialog ZevaUtilUi:1021 { set 1061 "Detail F"; click 1072; ok }
ZEVA_2D_DETACH
252.8,-129.5
256,-125.5
300,-100
@saveas C:\out\far-detail.dxf
@close
KVS
"$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/c" \
  --script "$WORK/detail.kvs" --transcript "$WORK/detail.txt" > "$WORK/detail.out" 2> "$WORK/detail.err" ||
  fail "the detail detach failed: $(cat "$WORK/detail.err")"
"$py" - "$WORK/c/out/far-detail.dxf" <<'PY' || fail "the detail differs (see above)"
import math, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
problems = []
block = doc.blocks.get("Detail F")
inserts = [e for e in doc.modelspace() if e.dxftype() == "INSERT" and e.dxf.name == "Detail F"]
if len(inserts) != 1 or math.dist(inserts[0].dxf.insert, (300, -100, 0)) > 1e-9:
    problems.append("the detail is not placed once at (300, -100)")
lines = [((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)) for e in block if e.dxftype() == "LINE"]
hatches = [[(v[0], v[1]) for p in e.paths for v in p.vertices] for e in block if e.dxftype() == "HATCH"]
ends = [p for l in lines for p in l]
near = lambda p, q: math.dist(p, q) < 1e-6
# The frame's point (x, y) turned 30 degrees, moved by (250, -130) and then by the window's corner
# (-252.8, 129.5): (x cos 30 - y sin 30 - 2.8, x sin 30 + y cos 30 - 0.5).
c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
at = lambda x, y: (c * x - s * y - 2.8, s * x + c * y - 0.5)
# - the roof's eave corner (3.7, -0.3) at (0.554294, 1.090192): a line ends there and the roof's
#   hatch, clipped to the window, has its corner there;
# - the walls' outer corner, 0.15 outside the stem's south-west centre-line corner, (3.85, -0.15)
#   at (0.609198, 1.295096): the outer plies' lines meet there and the outer ply's hatch of the
#   south wall (the mitre) has its corner there.
for name, p in (("the roof's eave corner", at(3.7, -0.3)), ("the walls' outer corner", at(3.85, -0.15))):
    if not any(near(p, q) for q in ends):
        problems.append("no line ends at %s (%.6f, %.6f)" % ((name,) + p))
    if not any(near(p, q) for h in hatches for q in h):
        problems.append("no hatch has a corner at %s (%.6f, %.6f)" % ((name,) + p))
# Seven hatches: the three plies of each of the two walls meeting at the corner, between the
# window's edges and the south wall's window, and the roof's; each once (no two alike).
if len(hatches) != 7:
    problems.append("%d hatches, not 7" % len(hatches))
for i, h in enumerate(hatches):
    if any(len(h) == len(g) and all(any(near(p, q) for q in g) for p in h) for g in hatches[:i]):
        problems.append("a hatch twice at (%.6f, %.6f)" % h[0])
    # Each corner of a hatch within the window (not on its edges, x 0 and 3.2, y 0 and 4) is the
    # end of a line of the detail: the hatch was moved with its lines.
    for p in h:
        inside = 1e-6 < p[0] < 3.2 - 1e-6 and 1e-6 < p[1] < 4 - 1e-6
        if inside and not any(near(p, q) for q in ends):
            problems.append("a hatch's corner (%.6f, %.6f) where no line ends" % p)
for i, (a, b) in enumerate(lines):
    if any((near(a, e) and near(b, f)) or (near(a, f) and near(b, e)) for e, f in lines[:i]):
        problems.append("a line twice: (%.6f, %.6f)-(%.6f, %.6f)" % (a + b))
    if not all(-1e-6 <= v <= w + 1e-6 for p in (a, b) for v, w in zip(p, (3.2, 4.0))):
        problems.append("a line outside the window: (%.6f, %.6f)-(%.6f, %.6f)" % (a + b))
print("\n".join(sorted(set(problems))) if problems else "%d lines, %d hatches" % (len(lines), len(hatches)))
sys.exit(1 if problems else 0)
PY
echo "detail far from the origin: ok"
