#!/usr/bin/env bash
# End to end: window styles with their own frame sizes and glass, made by scene lines, drawn in
# the plan through the 2D conversion dialog (a DXF of plain 2D objects, mode 3) and sketched by
# `@sketch`, both read back.
#
# Two walls off the origin: wall 1 (2, 3)-(10, 3) 0.30 thick (faces y 2.85 / 3.15), wall 2
# (-20, 15)-(-12, 15) 0.175 thick (faces y 14.9125 / 15.0875), both 2.50 high. Styles:
#   A frame 0.06, depth 0.12, sash 0.08, glass shown (the size whose frame and sash once rounded
#     an ulp apart, so that with the glass the window had no body and no sketch);
#   B frame 0.06, depth 0.07, sash 0.08, glass shown;
#   C frame 0.05, sash 0.05, the frame as deep as the wall, glass hidden.
# Windows (wall, offset, sill, width x height, style): W1 1, 1, 0.9, 1.2 x 1.5, A; W2 2, 1, 0.3,
# 1.2 x 2.13, B; W3 1, 4, 0.9, 1.0 x 1.2, C; W4 2, 4, the same, C; W5 2, 6, 0.9, 1.2 x 1.5, A
# made current again by its name alone. A sash width written "0,08" is refused.
#
# Plan, by hand: each jamb's frame a closed rectangle of the frame width along the wall and the
# frame depth across it, centred on the wall's middle y; the glass line between the frames on the
# middle; the sill lines on both faces over the window's width (every sill lies above the base).
#   W1 x 3.00..3.06 and 4.14..4.20, y 3 -+ 0.06 = 2.94..3.06; glass 3.06..4.14
#   W3 x 6.00..6.05 and 6.95..7.00, y 2.85..3.15 (the wall's 0.30); glass 6.05..6.95
#   W2 x -19.00..-18.94 and -17.86..-17.80, y 15 -+ 0.035 = 14.965..15.035; glass -18.94..-17.86
#   W4 x -16.00..-15.95 and -15.05..-15.00, y 14.9125..15.0875 (the wall's 0.175)
#   W5 x -14.00..-13.94 and -12.86..-12.80, y 14.94..15.06; glass -13.94..-12.86
# Sketch (the elevation, 128 px across the diagonal of the body's box w x d x h, the centre at
# 64): along a side L the frame's outer edge at 64 -+ L/2 s, its inner edge f further in, the
# sash's inner edge f + s in, the glass inside it paper.
#   A 1.2 x 0.12 x 1.5: diagonal sqrt(1.44 + 0.0144 + 2.25) = 1.924682, s = 66.504 px per m;
#     across 64 -+ 0.60 s = 24.1 / 103.9, -+ 0.54 s = 28.1 / 99.9, -+ 0.46 s = 33.4 / 94.6;
#     up 64 -+ 0.75 s = 14.1 / 113.9, -+ 0.69 s = 18.1 / 109.9, -+ 0.61 s = 23.4 / 104.6.
#   B 1.2 x 0.07 x 2.13: diagonal sqrt(1.44 + 0.0049 + 4.5369) = 2.445772, s = 52.335 px per m;
#     across 64 -+ 0.60 s = 32.6 / 95.4, -+ 0.54 s = 35.7 / 92.3, -+ 0.46 s = 39.9 / 88.1;
#     up 64 -+ 1.065 s = 8.3 / 119.7, -+ 1.005 s = 11.4 / 116.6, -+ 0.925 s = 15.6 / 112.4.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
need_ezdxf "the window styles' plan and sketches are not checked"
mkdir -p "$WORK/c/out"
cd "$WORK"
cat > s.scene << 'SCENE'
units metres
wall 2 3 10 3 0.3 2.5
wall -20 15 -12 15 0.175 2.5
windowstyle A frameWidth=0.06 frameDepth=0.12 sashWidth=0.08 glass=on
window 1 1 0.9 1.2 1.5
windowstyle B frameWidth=0.06 frameDepth=0.07 sashWidth=0.08 glass=on
window 2 1 0.3 1.2 2.13
windowstyle C frameWidth=0.05 sashWidth=0.05 frameDepthFollowsWall=1
window 1 4 0.9 1.0 1.2
window 2 4 0.9 1.0 1.2
windowstyle A
window 2 6 0.9 1.2 1.5
SCENE
"$PRODUCT/Bin/kvmksample" s.scene c/s.dwg > /dev/null || fail "the scene was not built"
# A bad value ends the tool with status 1, naming the line, the key and the value, and no drawing.
sed 's/sashWidth=0.08 glass=on/sashWidth=0,08 glass=on/' s.scene > bad.scene
rc=0
"$PRODUCT/Bin/kvmksample" bad.scene c/bad.dwg > bad.out 2> bad.err || rc=$?
[ "$rc" = 1 ] || fail "a bad sash width: status $rc, not 1"
[ "$(cat bad.err)" = "kvmksample: bad.scene: line 4: windowstyle A: sashWidth=0,08 is no length of 0 or more" ] ||
  fail "a bad sash width: $(cat bad.err)"
[ ! -e c/bad.dwg ] || fail "a drawing was written for the bad scene"
mapfile -t handles < <("$PRODUCT/Bin/kvdump" c/s.dwg | awk '$1 == "object" && $3 == "QelDbWindow" { print $2 }')
[ "${#handles[@]}" = 5 ] || fail "the drawing holds ${#handles[@]} windows, not 5"
# W1, W2 and W5 are sketched: both sizes of style A (in both walls) and style B.
printf '%s\n' '@load ZevaBaseDb' '@load ZevaUtilDb' '@load ZevaUtilUi' '@open C:\s.dwg' \
  '@msgbox ok if "Das gespeicherte Ausgabeformat ist unbekannt; das Zeichnungsformat 2018 wird verwendet."' \
  '@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\out\s-2d.dxf"; ok }' \
  'ZEVA_2DCONVERSIONS' '@load ZevaBaseUi' '@load ZevaQuantitiesUi' '@load ZevaQuantitiesSketchDemo' \
  "@sketch h:${handles[0]} C:\\out" "@sketch h:${handles[1]} C:\\out" "@sketch h:${handles[4]} C:\\out" \
  '@close' > s.kvs
korvex --script s.kvs --transcript s.txt > s.out 2> s.err || fail "the run failed: $(cat s.err)"
pictures=()
for h in "${handles[0]}" "${handles[1]}" "${handles[4]}"; do
  line="$(grep -m1 "^Sketch of h:$h: " s.txt || true)"
  [[ "$line" =~ ^Sketch\ of\ h:$h:\ C:\\out\\([0-9a-j]+\.bmp)\ \(status\ 0\)$ ]] ||
    fail "the sketch of h:$h was not drawn: $line"
  pictures+=("c/out/${BASH_REMATCH[1]}")
done
"$py" - c/out/s-2d.dxf "$HERE" "${pictures[@]}" > check.txt 2>&1 << 'PY' || fail "$(cat check.txt)"
import sys
import ezdxf
sys.path.insert(0, sys.argv[2])
import bmp_pixels

r = lambda v: round(v, 6) + 0.0
rects, lines = [], []
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() == "LWPOLYLINE" and e.closed:
        pts = [(r(p[0]), r(p[1])) for p in e.get_points("xy")]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        if len(pts) == 4 and max(xs) - min(xs) < 0.1:  # the frames (the wall pieces are longer)
            rects.append((min(xs), max(xs), min(ys), max(ys)))
    elif e.dxftype() == "LINE":
        a, b = sorted([(r(e.dxf.start.x), r(e.dxf.start.y)), (r(e.dxf.end.x), r(e.dxf.end.y))])
        lines.append(a + b)
# (jamb frames' x ranges, frame y range, glass x range, wall faces) per window, by hand.
windows = [((3.00, 3.06, 4.14, 4.20), (2.94, 3.06), (3.06, 4.14), (2.85, 3.15), 3.0),
           ((-19.00, -18.94, -17.86, -17.80), (14.965, 15.035), (-18.94, -17.86), (14.9125, 15.0875), 15.0),
           ((6.00, 6.05, 6.95, 7.00), (2.85, 3.15), (6.05, 6.95), (2.85, 3.15), 3.0),
           ((-16.00, -15.95, -15.05, -15.00), (14.9125, 15.0875), (-15.95, -15.05), (14.9125, 15.0875), 15.0),
           ((-14.00, -13.94, -12.86, -12.80), (14.94, 15.06), (-13.94, -12.86), (14.9125, 15.0875), 15.0)]
want_rects, want_lines = [], []
for (x0, x1, x2, x3), (y0, y1), (g0, g1), (f0, f1), mid in windows:
    want_rects += [(x0, x1, y0, y1), (x2, x3, y0, y1)]
    want_lines += [(g0, mid, g1, mid), (x0, f0, x3, f0), (x0, f1, x3, f1)]
problems = []
if sorted(rects) != sorted(want_rects):
    problems.append("frames %s, not %s" % (sorted(rects), sorted(want_rects)))
if sorted(lines) != sorted(want_lines):
    problems.append("glass and sill lines %s, not %s" % (sorted(lines), sorted(want_lines)))
a_across, a_up = (24.1, 28.1, 33.4, 94.6, 99.9, 103.9), (14.1, 18.1, 23.4, 104.6, 109.9, 113.9)
b_across, b_up = (32.6, 35.7, 39.9, 88.1, 92.3, 95.4), (8.3, 11.4, 15.6, 112.4, 116.6, 119.7)
for path, across, up in zip(sys.argv[3:], (a_across, b_across, a_across), (a_up, b_up, a_up)):
    paper = (range(int(across[2]) + 2, int(across[3]) - 1), range(int(up[2]) + 2, int(up[3]) - 1))
    problems += [path + ": " + p for p in bmp_pixels.elevation_problems(path, across, up, paper, "glass")]
print("\n".join(problems))
sys.exit(1 if problems else 0)
PY
echo "5 windows of 3 styles in plan as their styles size them, 3 sketched with their glass"
