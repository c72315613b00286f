#!/usr/bin/env bash
# End to end: the building-part bill's description of each plain opening and of a door, in GAEB
# 2000 and GAEB DA XML, as a user writes them (own-gaeb-bill.kvs on a drawing of the scene tool).
# A room 20 x 6 with a plain opening of every shape code 0 to 14, each 1.50 high and of its own
# width (1.00 + 0.01 x the code, so that each is found by its "Breite"), and a door of a style
# of the standard values. Each opening's category states "Form: " and the shape table's name
# (the outline of one's own its profile definition's name, "Umriss 1"), then "Nischenart: Nicht
# definiert": the drawing's openings have no recess kind. The category is named by the opening's
# running number and its shape's designation in the take-off ("Öffnung8_Spitzbogen"; the
# circle's "Sonderform"). The door states its stop, its frame
# kind (the standard style's Plan 50 display gives none: the block frame, "Blockzarge") and its
# hardware ("Ohne"). The bill's shape list names the codes 0 to 12 only: the circle's (14) line
# reads "Form:" with nothing after it.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$WORK/registry" "$WORK/c/road" "$WORK/c/out/Gaeb"
{
  printf '%s\n' "units metres" "material Mauerwerk" "wallstyle Aussenwand Mauerwerk=Mauerwerk:0.3" \
    "wall 0 0 20 0 0.3 2.75" "wall 20 0 20 6 0.3 2.75" "wall 20 6 0 6 0.3 2.75" "wall 0 6 0 0 0.3 2.75"
  k=0
  for shape in rect round halfround quarterround oval "arched 0.3" "trapezoid 0.3" "pointed 0.6" isoctriangle \
    righttriangle "peakpentagon 0.3" octagon hexagon "custom 0 0 0 1 0 0 1 1 0 0 1 0" circle; do
    echo "openingshape $shape"
    if [ "$k" -lt 13 ]; then echo "opening 1 $(echo "0.5 + 1.5 * $k" | bc) 0.9 1.$(printf '%02d' "$k") 1.5"
    else echo "opening 3 $(echo "1.5 * ($k - 12)" | bc) 0.9 1.$(printf '%02d' "$k") 1.5"; fi
    k=$((k + 1))
  done
  printf '%s\n' "doorstyle T" "door 3 8.0 0.0 0.9 2.1"
} > "$WORK/o.scene"
"$PRODUCT/Bin/kvmksample" "$WORK/o.scene" "$WORK/c/road/o.dwg" > /dev/null || fail "the room with its openings was not built"
sed -e 's/^3,4$/10,3/; /^8,4$/d' "$SAMPLES/own-gaeb-bill.kvs" > "$WORK/own.kvs"
grep -qx '10,3' "$WORK/own.kvs" || fail "own-gaeb-bill.kvs has no room point to move"
korvex --open "$WORK/c/road/o.dwg" --script "$WORK/own.kvs" --transcript "$WORK/t.txt" > /dev/null 2> "$WORK/err.txt" \
  || fail "the bills were not written: $(tail -3 "$WORK/err.txt")"
G="$WORK/c/out/Gaeb"
for f in o_btm.p81 o_btm.x81; do
  [ -s "$G/$f" ] || fail "no bill $f"
done
PYTHONPATH="$HERE" python3 - "$G/o_btm.p81" "$G/o_btm.x81" <<'PY' || fail "the bill does not describe the openings and the door"
import re
import sys
from billpairs import read_gaeb2000, read_xml
names = ["Rechteck", "Rund", "Halbrund", "Viertelrund", "Oval", "Bogen", "Trapez", "Spitzbogen",
         "Gleichschenkliges Dreieck", "Rechtwinkliges Dreieck", "Giebelfünfeck", "Achteck", "Sechseck",
         "Umriss 1", ""]
# The take-off names each opening by its running number and its shape's designation.
called = ["Rechteck", "Kreis", "Halbkreis", "Viertelkreis", "Oval", "Rundbogen", "Trapez", "Spitzbogen",
          "Gleichschenkliges Dreieck", "Rechtwinkliges Dreieck", "Giebelfünfeck", "Achteck", "Sechseck", "Umriss 1",
          "Sonderform"]
want = {"1.%02d" % k: [c, "Form: " + n if n else "Form:", "Nischenart: Nicht definiert"]
        for k, (n, c) in enumerate(zip(names, called))}
bad = []
for path, bill in ((sys.argv[1], read_gaeb2000(sys.argv[1])), (sys.argv[2], read_xml(sys.argv[2]))):
    cats = [e for e in bill if e[0] == "category"]
    got = {}
    door = None
    for i, (_, number, lines) in enumerate(cats):
        # An opening's or door's description category is followed by its measures' (its number
        # and one more level), which state its width.
        if not lines or not (lines[0].startswith("Öffnung") or lines[0].startswith("Tür")) or i + 1 >= len(cats):
            continue
        below = cats[i + 1]
        if not below[1].startswith(number) or len(below[1]) != len(number) + 2:
            continue
        width = next((l.split(": ")[1].split(" ")[0][:4] for l in below[2] if l.startswith("Breite: ")), None)
        texts = [l for l in lines if l.split(":")[0] in ("Form", "Nischenart", "Türanschlag", "Zargenart", "Beschlag")]
        if width is None:  # an opening's share of its wall's category states its length
            continue
        if lines[0].startswith("Tür"):
            door = texts
        else:
            got[width] = [re.sub(r"^Öffnung\d+_", "", lines[0])] + texts
    if got != want:
        bad.append("%s: the openings' lines are %r, not %r" % (path, got, want))
    if door != ["Türanschlag: mit Anschlag", "Zargenart: Blockzarge", "Beschlag: Ohne"]:
        bad.append("%s: the door's lines are %r" % (path, door))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
check_run "$WORK"
echo "the bills describe each opening by its shape and the door by its stop, frame and hardware"
