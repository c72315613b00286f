#!/usr/bin/env bash
# End to end: the plies of curved walls converted through the 2D conversion dialog into a DXF,
# each ply's hatch read back with python3-ezdxf and its area compared with the arc's. A hatch's
# boundary follows the arcs as the curved bodies do: no chord more than r / 1000 inside its arc,
# 71 chords per turn, an arc of sweep s in k = ceil(71 s / 2 pi) chords (a half round 36, a
# quarter 18), its vertices on the circles; a ply between the radii R1 < R2 then holds
# (R2^2 - R1^2) / 2 x k sin(s / k), 0.127 % short of the arc's (R2^2 - R1^2) / 2 x s (16 chords
# per turn left it 0.64 % short). Walls of two plies, Mauer 0.24 then Daemm 0.12 from the left,
# centred: on a counter-clockwise arc the left is the inside.
#   A  half round ccw about (30, 10), r 5: Mauer 4.82 .. 5.06 arc 3.724672, hatch 3.719947;
#      Daemm 5.06 .. 5.18 arc 1.930195, hatch 1.927746
#   B  half round cw about (-20, -5), r 2: Mauer 1.94 .. 2.18 arc 1.553203, hatch 1.551233;
#      Daemm 1.82 .. 1.94 arc 0.708743, hatch 0.707844
#   C  quarter ccw about (100, 50), r 20: Mauer 19.82 .. 20.06 arc 7.517203, hatch 7.507665;
#      Daemm 20.06 .. 20.18 arc 3.792531, hatch 3.787719
# The same walls in a drawing faceted finer (no chord more than 0.00024 r inside its arc, at most
# 200 chords a turn: 144 a turn, since 1 - cos(pi / 144) = 0.000238 and 1 - cos(pi / 143)
# = 0.000241) take that faceting: a half round in 72 chords, a quarter in 36, each ply's hatch a
# loop of 2 (k + 1) vertices (146 and 74) holding (R2^2 - R1^2) / 2 x k sin(s / k), 0.032 %
# short of the arc's: A Mauer 3.723490, Daemm 1.929582; B Mauer 1.552711, Daemm 0.708518;
# C Mauer 7.514818, Daemm 3.791327.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need_ezdxf "the converted plan is not checked"
mkdir -p "$WORK/c/out"
cat > "$WORK/plies.scene" <<'SCENE'
units metres
material M
material D
wallstyle W2 Mauer=M:0.24 Daemm=D:0.12
wall 35 10 25 10 0.36 2.5 1
wall -22 -5 -18 -5 0.36 3 -1
wall 120 50 100 70 0.36 2.75 0.414213562373
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/plies.scene" "$WORK/c/out/plies.dwg" > /dev/null || fail "the scene was not built"
cat > "$WORK/plies.kvs" <<'KVS'
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\out\plies.dwg
@msgbox ok
@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\out\plies-2d.dxf"; ok }
ZEVA_2DCONVERSIONS
@close
KVS
korvex --script "$WORK/plies.kvs" --transcript "$WORK/plies.txt" > "$WORK/plies.out" 2> "$WORK/plies.err" \
  || fail "the conversion failed: $(cat "$WORK/plies.err")"
[ -s "$WORK/c/out/plies-2d.dxf" ] || fail "no DXF written: $(cat "$WORK/plies.txt")"
"$py" - "$WORK/c/out/plies-2d.dxf" <<'PY' || fail "the plies' hatches do not follow their arcs"
import math, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def area(p):
    return abs(sum(p[i][0] * p[i - 1][1] - p[i - 1][0] * p[i][1] for i in range(len(p)))) / 2
hatches = []
for e in doc.modelspace():
    if e.dxftype() == "HATCH":
        loops = [[(v[0], v[1]) for v in path.vertices] for path in e.paths if hasattr(path, "vertices")]
        hatches.append(sum(area(l) for l in loops if len(l) >= 3))
# (wall, ply, arc's area, the hatch's)
expected = [
    ("A", "Mauer", 3.724672, 3.719947), ("A", "Daemm", 1.930195, 1.927746),
    ("B", "Mauer", 1.553203, 1.551233), ("B", "Daemm", 0.708743, 0.707844),
    ("C", "Mauer", 7.517203, 7.507665), ("C", "Daemm", 3.792531, 3.787719),
]
bad = []
if len(hatches) != len(expected):
    bad.append("%d hatches, not %d" % (len(hatches), len(expected)))
for wall, ply, arc, want in expected:
    hits = [a for a in hatches if abs(a - want) <= 1e-6]
    if len(hits) != 1:
        bad.append("wall %s, %s: no single hatch of %.6f (hatches %s)" % (wall, ply, want,
                                                                         ", ".join("%.6f" % a for a in hatches)))
    elif not (0.0 < 1.0 - hits[0] / arc <= 0.0013):
        bad.append("wall %s, %s: the hatch %.6f is not within 0.13 %% of the arc's %.6f" % (wall, ply, hits[0], arc))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
{ echo "faceting 0.00024 200"; cat "$WORK/plies.scene"; } > "$WORK/fine.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/fine.scene" "$WORK/c/out/plies.dwg" > /dev/null || fail "the fine scene was not built"
rm -f "$WORK/c/out/plies-2d.dxf"
# The conversion's first-run notice was answered in the run above.
grep -v '^@msgbox' "$WORK/plies.kvs" > "$WORK/fine.kvs"
korvex --script "$WORK/fine.kvs" --transcript "$WORK/fine.txt" > "$WORK/fine.out" 2> "$WORK/fine.err" \
  || fail "the fine conversion failed: $(cat "$WORK/fine.err")"
[ -s "$WORK/c/out/plies-2d.dxf" ] || fail "no fine DXF written: $(cat "$WORK/fine.txt")"
"$py" - "$WORK/c/out/plies-2d.dxf" <<'PY' || fail "the plies' hatches do not take the drawing's finer faceting"
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def area(p):
    return abs(sum(p[i][0] * p[i - 1][1] - p[i - 1][0] * p[i][1] for i in range(len(p)))) / 2
hatches = []
for e in doc.modelspace():
    if e.dxftype() == "HATCH":
        loops = [[(v[0], v[1]) for v in path.vertices] for path in e.paths if hasattr(path, "vertices")]
        loops = [l for l in loops if len(l) >= 3]
        hatches.append((sum(area(l) for l in loops), sum(len(l) for l in loops)))
# (wall, ply, arc's area, the hatch's, its vertices)
expected = [
    ("A", "Mauer", 3.724672, 3.723490, 146), ("A", "Daemm", 1.930195, 1.929582, 146),
    ("B", "Mauer", 1.553203, 1.552711, 146), ("B", "Daemm", 0.708743, 0.708518, 146),
    ("C", "Mauer", 7.517203, 7.514818, 74), ("C", "Daemm", 3.792531, 3.791327, 74),
]
bad = []
if len(hatches) != len(expected):
    bad.append("%d hatches, not %d" % (len(hatches), len(expected)))
for wall, ply, arc, want, vertices in expected:
    hits = [h for h in hatches if abs(h[0] - want) <= 1e-6]
    if len(hits) != 1:
        bad.append("wall %s, %s: no single hatch of %.6f (hatches %s)" % (wall, ply, want,
                                                                         ", ".join("%.6f/%d" % h for h in hatches)))
    elif hits[0][1] != vertices:
        bad.append("wall %s, %s: the hatch has %d vertices, not %d" % (wall, ply, hits[0][1], vertices))
    elif not (0.0 < 1.0 - hits[0][0] / arc <= 0.00032):
        bad.append("wall %s, %s: the hatch %.6f is not within 0.032 %% of the arc's %.6f" % (wall, ply, hits[0][0], arc))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "curved ply hatches: each within 0.13 % of its arc's area, and the drawing's finer faceting taken"
