#!/usr/bin/env bash
# End to end: a gable house whose gable walls are drawn up to the ridge, through the room and
# building-part road (storeys-lib.sh's wholeroad) twice: under the host's standard display, where
# every wall counts as drawn, and under the German display configuration "TRELVO DIN 1-50", where
# the roof cuts the walls it covers. Read back from the room workbook and XML, the room bills, the
# building-part workbook and XML and both building-part bills.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=storeys-lib.sh
source "$HERE/storeys-lib.sh"

# Centre lines 0..10 x 0..8, every wall 0.30 thick of the style "Aussenwand" (the roof cuts walls
# by the priority their style gives them): the eave walls south and north 2.00 high, the gable
# walls east and west 4.40 high. A 30-degree saddle roof, 0.20 thick, its underside at 2.00 on the
# outline (the walls' outer faces, -0.15 and 8.15), gables east and west. The roof's underside
# stands 2 + d tan 30 above the floor, d from the nearer eave line; at the ridge (d = 4.15) that is
# 2 + 4.15 tan 30 = 4.396004, just under the gable walls' tops.
cat > "$WORK/gable.scene" <<'SCENE'
units     metres
material  Mauerwerk
wallstyle Aussenwand Mauer=Mauerwerk:0.3
storey    0
wall      0 0    10 0   0.3 2
wall      10 0   10 8   0.3 4.4
wall      10 8   0 8    0.3 2
wall      0 8    0 0    0.3 4.4
roof      2  30 gable 30 gable   -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15
SCENE

# wallfigures NAME: the gable walls' figures in every file of the road, as "file figures;".
wallfigures() {
  cells "$1/Trelvo_Massen_Räume1.xlsx" Wandflächen > "$1/rw.tsv"
  cells "$1/Trelvo_Massen_Bauteile1.xlsx" Wände > "$1/bw.tsv"
  awk -F'\t' '$1 == "C" { c[$2] = $3 } { v[$1 "," $2] = $3 }
    END { printf "room book"
          n = split("Wand1_Aussenwand Wand2_Aussenwand Wand4_Aussenwand", w, " ")
          for (i = 1; i <= n; ++i) for (r in c) if (c[r] == w[i]) printf " %s", v["M," r]
          for (r in c) if (c[r] == "Summe Raum Wände") printf " %s", v["M," r]
          printf "; " }' "$1/rw.tsv"
  awk -F'\t' '$1 == "G" { g[$2] = $3 } { v[$1 "," $2] = $3 }
    END { for (r in g) if (g[r] == "3, 5") printf "parts book %s %s %s; ", v["M," r], v["N," r], v["P," r] }' "$1/bw.tsv"
  python3 - "c/out/$1_rmm.xml" "c/out/$1_btm.xml" <<'PY'
import sys
from xml.etree import ElementTree as ET
room = ET.parse(sys.argv[1]).getroot()
print("room xml", " ".join(w.get("Area") for w in room.iter("Wall")), end="; ")
parts = ET.parse(sys.argv[2]).getroot()
print("parts xml", " ".join(f"{w.get('ID')} {w.get('Height')} {w.get('Area')} {w.get('Volume')}" for w in parts.iter("Wall")),
      end="; ")
PY
  roombill "$1" | awk '{ printf "room %s %s; ", $1, $3 }'
  python3 - "c/out/Gaeb/$1_btm.x81" "c/out/Gaeb/$1_btm.p81" <<'PY'
import re, sys
for path, enc in ((sys.argv[1], "utf-8"), (sys.argv[2], "latin-1")):
    text = re.sub(r"<[^>]+>", "\n", open(path, encoding=enc).read())
    high = re.search(r"Mengen-IDs: 3, 5\s+Länge: ([0-9.]+) m\s+Breite: ([0-9.]+) m\s+Höhe: ([0-9.]+) m", text)
    sums = re.search(r"Summe: Wand2_Aussenwand, Wand4_Aussenwand\s+Fläche: ([0-9.]+) m2\s+Volumen: ([0-9.]+) m3", text)
    print("parts", path.rsplit(".", 1)[1], *(high.groups() if high else ["-"]), *(sums.groups() if sums else ["-"]), end="; ")
PY
}

row="0|Erdgeschoss|R0.01|5,4|1-4|3,-0.15|2,6|no|"
mkdir -p "$WORK/standard/c/out/Gaeb" "$WORK/german/c/out/Gaeb"
cd "$WORK/standard"
wholeroad s "$WORK/gable.scene" "$row"
standard=$(wallfigures s)
standardfaces=$(roomfaces s)
cd "$WORK/german"
before=$(printf '%s\n' "@load ZevaPrioritiesDb" "@load ZevaPrioritiesUi" "@load KvDemoPrioritiesUi" PRIOUICONFIG "TRELVO DIN 1-50")
wholeroad g "$WORK/gable.scene" "$row"
grep -q "Display configuration TRELVO DIN 1-50" g.txt || fail "the German configuration was not made current: $(cat g.txt)"
german=$(wallfigures g)
germanfaces=$(roomfaces g)

# Standard display: every wall as drawn. The room (9.70 x 7.70) has the eave faces 9.70 x 2.00 =
# 19.40 and the gable faces 7.70 x 4.40 = 33.88, 106.56 in all. The gable walls, centre line 8.00
# x 4.40 = 35.20 each, 70.40 both; 8.00 x 0.30 x 4.40 = 10.56 each, 21.12 both.
expect "$standard" "room book 19.40 33.88 33.88 106.56; parts book 4.40 70.40 21.12; \
room xml 19.4 33.88 19.4 33.88; parts xml 2 2 20 6 3 4.4 35.2 10.56 4 2 20 6 5 4.4 35.2 10.56; \
room x81 106.560; room p81 106.560; parts x81 8.000 0.300 4.400 70.400 21.120; \
parts p81 8.000 0.300 4.400 70.400 21.120; " "the gable house under the standard display"

# German rules: each wall loses what lies above the roof's underside. The gable walls become
# pentagons, L h + L^2/4 tan 30 on a face of length L whose ends stand h high:
# - the room's face, L 7.70 between the eave walls' inner faces (d 0.30 at its ends, h 2 + 0.30
#   tan 30 = 2.173205): 7.70 x 2.173205 + 7.70^2/4 tan 30 = 16.733679 + 8.557774 = 25.291453
#   (the eave faces keep 19.40: 2 x 19.40 + 2 x 25.291 = 89.382 in the bills' three decimals);
# - the wall's own take-off on its centre line, L 8.00 (d 0.15, h 2.086603): 16.692820 +
#   9.237604 = 25.930424, 51.860849 both; its height the cut top at the ridge, 4.396004; its
#   volume 0.30 x 25.930424 = 7.779127, 15.558255 both (walls meeting end to end keep their full
#   bodies up to the centre lines' corner).
# The eave walls lie wholly under the roof: 20.00 and 6.00 as drawn.
expect "$german" "room book 19.40 25.29 25.29 89.38; parts book 4.40 51.86 15.56; \
room xml 19.4 25.29 19.4 25.29; parts xml 2 2 20 6 3 4.4 25.93 7.78 4 2 20 6 5 4.4 25.93 7.78; \
room x81 89.382; room p81 89.382; parts x81 8.000 0.300 4.396 51.861 15.558; \
parts p81 8.000 0.300 4.396 51.861 15.558; " "the gable house under the German rules"

# Each room face's height is its own highest point above the floor. Drawn, the gable faces are
# rectangles as high as their walls, 4.40; under the German rules they reach the roof's underside
# at the ridge, 2 + 4.15 tan 30 = 2 + 2.396004 = 4.396004: 4.396 in the bills' three decimals, 4.4
# in the room XML's two. The eave faces stay 2.00 under both.
faces() {
  local w="" f
  for f in "Wand1_Aussenwand 2 19.4" "Wand2_Aussenwand $1 $2" "Wand3_Aussenwand 2 19.4" "Wand4_Aussenwand $1 $2"; do
    w="$w${w:+, }$f"
  done
  local b="" g
  for g in "Wand1_Aussenwand 2.000 19.400" "Wand2_Aussenwand $3 $4" "Wand3_Aussenwand 2.000 19.400" \
    "Wand4_Aussenwand $3 $4"; do
    b="$b${b:+, }$g"
  done
  echo "room xml $w; x81 $b; p81 $b; "
}
expect "$standardfaces" "$(faces 4.4 33.88 4.400 33.880)" "the room's faces (height, area) under the standard display"
expect "$germanfaces" "$(faces 4.4 25.29 4.396 25.291)" "the room's faces (height, area) under the German rules"

# The plan under the German rules: a roof never cuts a wall in plan (a wall's plan cutters leave
# out the objects that cut by their umbrella). The same house with knee walls 0.60 and the roof's
# underside at 0.60 on the outline, the gable walls 3.00 high: were the roof cutting at the cut
# plane c (1.00), the gable wall's section would start where 0.60 + d tan 30 = c, d = 0.692820, at
# y = 0.542820. Its plan lines run the wall's whole length instead: the inner face 0.15..7.85,
# the outer face -0.15..8.15, at x 9.85 and 10.15.
need_ezdxf "the plan of the gable wall is not checked"
cd "$WORK"
mkdir -p c/out
sed -e 's/^\(wall .* 0.3\) 2$/\1 0.6/' -e 's/^\(wall .* 0.3\) 4.4$/\1 3.0/' -e 's/^roof      2 /roof      0.6 /' \
  gable.scene > low.scene
"$PRODUCT/Bin/kvmksample" low.scene c/out/low.dwg > /dev/null || fail "the low house's scene was not built"
printf '%s\n' "@load ZevaBaseDb" "@load ZevaUtilDb" "@load ZevaUtilUi" "@load ZevaPrioritiesDb" "@load ZevaPrioritiesUi" \
  "@load KvDemoPrioritiesUi" '@open C:\out\low.dwg' PRIOUICONFIG "TRELVO DIN 1-50" "@msgbox ok" \
  '@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\out\low-2d.dxf"; ok }' ZEVA_2DCONVERSIONS \
  "@close" > low.kvs
korvex --script low.kvs --transcript low.txt > low.out 2> low.err || fail "the low house's plan: $(cat low.err)"
expect "$("$py" - c/out/low-2d.dxf <<'PY'
import sys
import ezdxf
lines = set()
for e in ezdxf.readfile(sys.argv[1]).modelspace().query("LINE"):
    s, f = e.dxf.start, e.dxf.end
    if 9.8 < s.x < 10.2 and abs(s.x - f.x) < 1e-9:
        lines.add(f"{s.x:.4f} {min(s.y, f.y):.4f}..{max(s.y, f.y):.4f}")
print("; ".join(sorted(lines)))
PY
)" "10.1500 -0.1500..8.1500; 9.8500 0.1500..7.8500" "the gable wall's plan lines under the German rules"
echo "gable walls: room face 33.88 / 25.29, take-off 35.20 / 25.93 m2, 10.56 / 7.78 m3, plan uncut"
