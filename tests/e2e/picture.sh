#!/usr/bin/env bash
# End to end: BMPOUT fits what it draws into its 400 x 300 pixels, 5 free on each side, north up,
# on a table of plain lines off the origin drawn with LINE in a new drawing (no module loaded).
# A model point p lands on column s (x - cx) + 200 and row 300 - (s (y - cy) + 150) counted from
# the top, cut to whole pixels, s = min(390 / width, 290 / height) and an axis without extent not
# limiting it; a line is drawn from its start pixel up to its end pixel, the end left out (as a
# device context draws a line). The box of the pixels drawn is compared with the hand figures:
#   a level line (100, 50)-(110, 50):        s = 390 / 10 = 39, from column 5 to 395: 5…394, row 150;
#   an upright line (-20, 30)-(-20, 50):     s = 290 / 20 = 14.5, column 200, from row 295 up to
#     row 5: 6…295;
#   a slope (1000, 2000)-(1040, 2010):       s = min(9.75, 29) = 9.75, from column 5, row
#     300 - (9.75 · -5 + 150) = 198.75 → 198, to column 395, row 101.25 → 101: columns 5…394,
#     and the pixel before the end still on row 101;
#   a tall slope (-300, -100)-(-290, -60):   s = min(39, 7.25) = 7.25, 10 · 7.25 = 72.5 wide, from
#     column 163.75 → 163, row 295 to column 236.25 → 236, row 5: rows 6…295, and column 236
#     reached on row 6 already (a step of x every four rows).
# And lines in linetypes (below).
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

mkdir -p "$WORK/c/pic"
cases=(
  "level 100,50 110,50 5 394 150 150"
  "upright -20,30 -20,50 200 200 6 295"
  "slope 1000,2000 1040,2010 5 394 101 198"
  "tall -300,-100 -290,-60 163 236 6 295"
)
for c in "${cases[@]}"; do
  read -r name from to x0 x1 y0 y1 <<< "$c"
  printf '@new\nLINE\n%s\n%s\n\nBMPOUT\nC:\\pic\\%s.bmp\n@select all\n\n' "$from" "$to" "$name" > "$WORK/$name.kvs"
  korvex --script "$WORK/$name.kvs" > "$WORK/$name.out" 2> "$WORK/$name.err" || fail "$name: $(cat "$WORK/$name.err")"
  grep -qxF "Bitmap of 1 object(s), 400 x 300 pixels, written: C:\\pic\\$name.bmp" "$WORK/$name.out" ||
    fail "$name: not written: $(tail -2 "$WORK/$name.out")"
  box="$(python3 - "$WORK/c/pic/$name.bmp" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
stride = (width * 3 + 3) // 4 * 4
# Rows are filed bottom up: row r from the top is filed row height - 1 - r.
drawn = [(x, r) for r in range(height) for x in range(width)
         if data[offset + (height - 1 - r) * stride + 3 * x: offset + (height - 1 - r) * stride + 3 * x + 3] != b"\xff\xff\xff"]
xs, rs = [p[0] for p in drawn], [p[1] for p in drawn]
print(min(xs), max(xs), min(rs), max(rs)) if drawn else print("empty")
PY
)"
  [ "$box" = "$x0 $x1 $y0 $y1" ] || fail "$name: the line covers columns and rows $box, not $x0 $x1 $y0 $y1"
done

# Lines in linetypes, drawn as the drawing defines them: the linetype table's dashes times the
# drawing's linetype scale ($LTSCALE) and the line's own (group 48), in the view's pixels. Every
# row is a drawing of one object along (0, 0)-(39, 0), read from a DXF: s = 390 / 39 = 10 pixels a
# unit, row 150, the line from column 5 to 394 (390 pixels).
#   dashed: "STRICH2" dash 2, gap 1 (pattern 3) at $LTSCALE 0.5 and the line's scale 2: 1 x, so
#     dash 20 and gap 10 pixels from column 5: dashes on columns 5 + 30 k ... 24 + 30 k for k = 0
#     ... 12 (the last 365 ... 384), white between (a dash ends before its end pixel, as a line).
#   polyline: the same linetype on a polyline (0, 0) (20.5, 0) (39, 0): its second segment starts
#     205 pixels in, 205 = 6 x 30 + 25, half way through a gap: the pattern runs on there as a
#     plotter draws it, so the same columns as the line (a pattern begun anew at the vertex would
#     ink columns 210 ... 214).
#   bylayer: a line by layer on a layer of linetype "STRICH2", at the line's scale 2: the same.
#   dots: "PUNKTE" dot, gap 0.5 at scale 1: a pixel every 5, columns 5 + 5 k for k = 0 ... 77.
#   fine: "STRICH2" at the line's scale 0.04 (0.02 with $LTSCALE): dash 0.4 pixels, finer than a
#     pixel: solid 5 ... 394.
#   continuous: a line by layer on layer 0 (continuous): solid 5 ... 394.
dxf_line() { # NAME, then group lines of the entity after its layer
  python3 - "$WORK/c/pic/$1.dxf" "$2" <<'PY'
import sys
path, kind = sys.argv[1], sys.argv[2]
g = ['0', 'SECTION', '2', 'HEADER', '9', '$LTSCALE', '40', '0.5', '0', 'ENDSEC',
     '0', 'SECTION', '2', 'TABLES', '0', 'TABLE', '2', 'LTYPE', '70', '2',
     '0', 'LTYPE', '2', 'STRICH2', '70', '0', '3', 'dash gap', '72', '65', '73', '2', '40', '3.0',
     '49', '2.0', '74', '0', '49', '-1.0', '74', '0',
     '0', 'LTYPE', '2', 'PUNKTE', '70', '0', '3', 'dots', '72', '65', '73', '2', '40', '0.5',
     '49', '0.0', '74', '0', '49', '-0.5', '74', '0', '0', 'ENDTAB',
     '0', 'TABLE', '2', 'LAYER', '70', '1',
     '0', 'LAYER', '2', 'VERDECKTE', '70', '0', '62', '7', '6', 'STRICH2', '0', 'ENDTAB', '0', 'ENDSEC',
     '0', 'SECTION', '2', 'ENTITIES']
line = ['10', '0', '20', '0', '30', '0', '11', '39', '21', '0', '31', '0']
if kind == 'dashed':
    g += ['0', 'LINE', '8', '0', '6', 'STRICH2', '48', '2.0'] + line
elif kind == 'polyline':
    g += ['0', 'LWPOLYLINE', '8', '0', '6', 'STRICH2', '48', '2.0', '90', '3', '70', '0',
          '10', '0', '20', '0', '10', '20.5', '20', '0', '10', '39', '20', '0']
elif kind == 'bylayer':
    g += ['0', 'LINE', '8', 'VERDECKTE', '48', '2.0'] + line
elif kind == 'dots':
    g += ['0', 'LINE', '8', '0', '6', 'PUNKTE', '48', '2.0'] + line
elif kind == 'fine':
    g += ['0', 'LINE', '8', '0', '6', 'STRICH2', '48', '0.04'] + line
else:
    g += ['0', 'LINE', '8', '0'] + line
g += ['0', 'ENDSEC', '0', 'EOF']
open(path, 'w').write('\n'.join(g) + '\n')
PY
}
# The runs of inked columns on row 150 of a picture ("5-24 35-54 "), or where it is inked off that row.
row150() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
stride = (width * 3 + 3) // 4 * 4
def ink(x, r):
    at = offset + (height - 1 - r) * stride + 3 * x
    return data[at:at + 3] != b"\xff\xff\xff"
others = [(x, r) for r in range(height) if r != 150 for x in range(width) if ink(x, r)]
if others:
    print("ink off row 150 at", others[:3])
    sys.exit()
out, x = "", 0
while x < width:
    if ink(x, 150):
        start = x
        while x + 1 < width and ink(x + 1, 150):
            x += 1
        out += "%d-%d " % (start, x)
    x += 1
print(out)
PY
}
dashes=""
for k in $(seq 0 12); do dashes+="$((5 + 30 * k))-$((24 + 30 * k)) "; done
dots=""
for k in $(seq 0 77); do dots+="$((5 + 5 * k))-$((5 + 5 * k)) "; done
patterns=(
  "dashed|$dashes"
  "polyline|$dashes"
  "bylayer|$dashes"
  "dots|$dots"
  "fine|5-394 "
  "continuous|5-394 "
)
for c in "${patterns[@]}"; do
  name="${c%%|*}"
  want="${c#*|}"
  dxf_line "$name" "$name"
  printf '@open C:\\pic\\%s.dxf\nBMPOUT\nC:\\pic\\%s.bmp\n@select all\n\n' "$name" "$name" > "$WORK/$name.kvs"
  korvex --script "$WORK/$name.kvs" > "$WORK/$name.out" 2> "$WORK/$name.err" || fail "$name: $(cat "$WORK/$name.err")"
  runs="$(row150 "$WORK/c/pic/$name.bmp")"
  [ "$runs" = "$want" ] || fail "$name: row 150 is inked on $runs, not $want"
done

# The drawing's linetype scale set by the host's command LTSCALE, as a user sets it for a plot
# scale: the dashed row's drawing ($LTSCALE 0.5) given 0.25 before BMPOUT draws it: "STRICH2" at
# 0.25 and the line's 2 is dash 1 and gap 0.5, 10 and 5 pixels, so dashes on columns 5 + 15 k ...
# 14 + 15 k for k = 0 ... 25 (390 = 26 x 15). The scale is kept in the drawing: saved and drawn
# again from the file, the same columns. A scale of 0 or below is refused and the run ends there.
dxf_line ltscale dashed
dashes=""
for k in $(seq 0 25); do dashes+="$((5 + 15 * k))-$((14 + 15 * k)) "; done
printf '@open C:\pic\ltscale.dxf
LTSCALE
0.25
BMPOUT
C:\pic\ltscale.bmp
@select all

@saveas C:\pic\ltscale.dwg
'   > "$WORK/ltscale.kvs"
printf '@open C:\pic\ltscale.dwg
BMPOUT
C:\pic\ltscale-again.bmp
@select all

' > "$WORK/ltscale-again.kvs"
for name in ltscale ltscale-again; do
  korvex --script "$WORK/$name.kvs" > "$WORK/$name.out" 2> "$WORK/$name.err" || fail "$name: $(cat "$WORK/$name.err")"
  runs="$(row150 "$WORK/c/pic/$name.bmp")"
  [ "$runs" = "$dashes" ] || fail "$name: row 150 is inked on $runs, not $dashes"
done
grep -qF 'Enter new linetype scale factor <0.5000>: 0.25' "$WORK/ltscale.out" ||
  fail "LTSCALE did not show the drawing's scale: $(grep -m1 'linetype scale' "$WORK/ltscale.out")"
for bad in 0 -2; do
  printf '@open C:\pic\ltscale.dxf
LTSCALE
%s
BMPOUT
' "$bad" > "$WORK/refused.kvs"
  if korvex --script "$WORK/refused.kvs" > "$WORK/refused.out" 2> "$WORK/refused.err"; then
    fail "LTSCALE took $bad"
  fi
  grep -q 'Value must be' "$WORK/refused.out" "$WORK/refused.err" || fail "LTSCALE $bad: no reason given: $(cat "$WORK/refused.err")"
done
echo "picture: ok"
