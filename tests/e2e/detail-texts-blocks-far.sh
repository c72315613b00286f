#!/usr/bin/env bash
# End to end: a detail window over a plan of plain entities far from the origin, holding a line
# across it, a hatch, a text and a block reference (turned 30 degrees, a line, a corner line and
# a text of its own), with a text beside the window. The plan is written as DXF by python3-ezdxf
# at two sites (250, -130) and (3,500,250, 5,799,870) and detached with ZEVA_2D_DETACH; the
# drawing saved as DXF is read back: every entity inside the window, texts and the block's
# contents included, is in the detail once, moved by the window's corner, and nothing of what
# lies outside it.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the detail's texts and blocks are not checked"
mkdir -p "$WORK/c/out"
# Each site: the plan's offset from the figures below, which are those at the first site's
# frame (0, 0): the window (2.8, 0.5)-(6, 4.5), placed at (50, 30).
for site in "250 -130" "3500250 5799870"; do
  read -r dx dy <<< "$site"
  "$py" - "$WORK/c/out/plan.dxf" "$dx" "$dy" <<'PY'
import sys, ezdxf
path, dx, dy = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
at = lambda x, y: (x + dx, y + dy)
doc = ezdxf.new("R2010")
msp = doc.modelspace()
sign = doc.blocks.new("Zeichen")
sign.add_line((0, 0), (1, 0))
sign.add_line((1, 0), (1, 0.5))
sign.add_text("A", dxfattribs={"height": 0.1, "insert": (0.5, 0.1)})
msp.add_line(at(2, 0), at(6, 4))
msp.add_text("Wand", dxfattribs={"height": 0.2, "insert": at(3.5, 2)})
msp.add_text("Draussen", dxfattribs={"height": 0.2, "insert": at(8, 3)})
msp.add_blockref("Zeichen", at(4, 3), dxfattribs={"rotation": 30})
hatch = msp.add_hatch()
hatch.paths.add_polyline_path([at(3, 1), at(4, 1), at(4, 1.5), at(3, 1.5)])
doc.saveas(path)
PY
  cat > "$WORK/detail.kvs" <<KVS
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\\out\\plan.dxf
@dialog ZevaUtilUi:1021 { set 1061 "Detail T"; click 1072; ok }
ZEVA_2D_DETACH
$(echo "$dx + 2.8" | bc),$(echo "$dy + 0.5" | bc)
$(echo "$dx + 6" | bc),$(echo "$dy + 4.5" | bc)
$(echo "$dx + 50" | bc),$(echo "$dy + 30" | bc)
@saveas C:\\out\\plan-detail.dxf
@close
KVS
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry "$WORK/registry" --drive "C=$WORK/c" \
    --script "$WORK/detail.kvs" --transcript "$WORK/detail.txt" > "$WORK/detail.out" 2> "$WORK/detail.err" ||
    fail "the detail detach at ($dx, $dy) failed: $(cat "$WORK/detail.err")"
  "$py" - "$WORK/c/out/plan-detail.dxf" "$dx" "$dy" <<'PY' || fail "the detail at ($dx, $dy) differs (see above)"
import math, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
dx, dy = float(sys.argv[2]), float(sys.argv[3])
problems = []
block = doc.blocks.get("Detail T")
inserts = [e for e in doc.modelspace() if e.dxftype() == "INSERT" and e.dxf.name == "Detail T"]
if len(inserts) != 1 or math.dist(inserts[0].dxf.insert, (dx + 50, dy + 30, 0)) > 1e-6:
    problems.append("the detail is not placed once at (%g, %g)" % (dx + 50, dy + 30))
near = lambda p, q: math.dist(p, q) < 1e-6
lines = [((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)) for e in block if e.dxftype() == "LINE"]
texts = [(e.dxf.text, (e.dxf.insert.x, e.dxf.insert.y), e.dxf.rotation) for e in block
         if e.dxftype() == "TEXT" and e.dxf.text != "Detail T"]
hatches = [[(v[0], v[1]) for p in e.paths for v in p.vertices] for e in block if e.dxftype() == "HATCH"]
# By hand, less the window's corner (2.8, 0.5) at the site:
# - the line (2, 0)-(6, 4) cut at the window's edges x 2.8 and x 6: (0, 0.3)-(3.2, 3.5);
# - the block at (4, 3) turned 30 degrees: its point (x, y) at (1.2 + x cos 30 - y sin 30,
#   2.5 + x sin 30 + y cos 30): its lines (1.2, 2.5)-(2.066025, 3.0)-(1.816025, 3.433013) and its
#   text "A" at (1.583013, 2.836603), turned 30 degrees;
# - the text "Wand" at (0.7, 1.5); the hatch (0.2, 0.5)-(1.2, 0.5)-(1.2, 1.0)-(0.2, 1.0);
# - the text "Draussen" at (8, 3) lies outside the window.
c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
sign = lambda x, y: (1.2 + c * x - s * y, 2.5 + s * x + c * y)
want_lines = [((0, 0.3), (3.2, 3.5)), (sign(0, 0), sign(1, 0)), (sign(1, 0), sign(1, 0.5))]
want_texts = [("Wand", (0.7, 1.5), 0.0), ("A", sign(0.5, 0.1), 30.0)]
want_hatch = [(0.2, 0.5), (1.2, 0.5), (1.2, 1.0), (0.2, 1.0)]
same = lambda l, m: (near(l[0], m[0]) and near(l[1], m[1])) or (near(l[0], m[1]) and near(l[1], m[0]))
for w in want_lines:
    n = sum(1 for l in lines if same(l, w))
    if n != 1:
        problems.append("the line (%.6f, %.6f)-(%.6f, %.6f) %d times" % (w[0] + w[1] + (n,)))
if len(lines) != len(want_lines):
    problems.append("%d lines, not %d" % (len(lines), len(want_lines)))
for name, p, turn in want_texts:
    n = sum(1 for t in texts if t[0] == name and near(t[1], p) and abs(t[2] - turn) < 1e-6)
    if n != 1:
        problems.append("the text %s at (%.6f, %.6f) %d times" % (name, p[0], p[1], n))
if len(texts) != len(want_texts):
    problems.append("texts %s, not %d" % (sorted(t[0] for t in texts), len(want_texts)))
if len(hatches) != 1 or not all(any(near(p, q) for p in hatches[0]) for q in want_hatch):
    problems.append("not the one hatch at (0.2, 0.5)-(1.2, 1.0): %s" % hatches)
print("\n".join(problems) if problems else "%d lines, %d texts, 1 hatch" % (len(lines), len(texts)))
sys.exit(1 if problems else 0)
PY
done
echo "detail texts and blocks far from the origin: ok"
