#!/usr/bin/env bash
# End to end: the building-part bill's sums add the figures it prints, in GAEB 2000 and GAEB DA
# XML, read back from the files the user's command writes. Three walls of one style, 0.3 thick
# and 2.5 high, apart from each other and off the origin, with lengths of thirds: 10/3, 13/3 and
# 16/3; the third has a window 20/9 wide and 1.5 high, which is deducted. Drawn once in metres
# and once in millimetres (the bill writes metres either way). Figures by hand (three decimals,
# half away from zero):
#   the walls 10/3 x 2.5 = 8.3333... m2 written 8.333, 13/3 x 2.5 = 10.8333... 10.833, and
#   16/3 x 2.5 - 20/9 x 1.5 = 13.3333... - 3.3333... = 10.000;
#   the style's, the storey's and the walls' sums 8.333 + 10.833 + 10.000 = 29.166 m2, where the
#   unrounded areas add up to 29.1666... and were written 29.167;
#   the volumes are exact: 2.500 + 3.250 + 3.000 = 8.750 m3;
#   the window: perimeter 2 x (20/9 + 1.5) = 7.444 m, area 3.333 m2, in each of its sums.
# Every sum is checked against what it adds (gaebsums.py): a style's its whole objects' figures,
# a storey's its styles' sums, a kind's its storeys' sums; a ply's the positions printed above it,
# a whole wall its ply's.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
export PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
mkdir -p "$WORK/registry" "$WORK/c/road" "$WORK/c/out"
# scene UNITS SCALE < SCENE: the walls and windows of SCENE (in metres) in UNITS, SCALE drawing
# units a metre.
scene() {
  awk -v s="$2" -v u="$1" 'BEGIN { print "units " u } NR > 0 {
      if ($1 == "wall") printf "wall %.13g %.13g %.13g %.13g %.13g %.13g\n", $2 * s, $3 * s, $4 * s, $5 * s, $6 * s, $7 * s
      else if ($1 == "window") printf "window %d %.13g %.13g %.13g %.13g\n", $2, $3 * s, $4 * s, $5 * s, $6 * s
      else print }'
}
THIRDS="material M
wallstyle W M=M
wall 5 3 8.333333333333334 3 0.3 2.5
wall 5 13 9.333333333333334 13 0.3 2.5
wall 25 3 25 8.333333333333334 0.3 2.5
windowstyle F
window 3 1.5 0.9 2.2222222222222223 1.5
"
for row in "metres 1" "millimetres 1000"; do
  set -- $row
  name="thirds-$1"
  scene "$1" "$2" <<< "$THIRDS" > "$WORK/$name.scene"
  "$PRODUCT/Bin/kvmksample" "$WORK/$name.scene" "$WORK/c/road/$name.dwg" > /dev/null || fail "$name: the walls were not built"
  bp_bills "$name" Drittel
  python3 - "$WORK/c/out/Gaeb/${name}_btm.p81" "$WORK/c/out/Gaeb/${name}_btm.x81" <<'PY' || fail "$name: a bill's sum is not the sum of the figures it adds"
import sys
from decimal import Decimal as D
from gaebsums import read_bill, faults, object_faults, stated
bad = []
for path in sys.argv[1:]:
    bill = read_bill(path)
    name = path.rsplit("/", 1)[-1]
    found, checked = faults(bill, name)
    bad += found
    if checked != 6: bad.append("%s: %d sums checked, not 6" % (name, checked))
    # Each wall's ply sum against its positions, each whole wall against its ply (the window
    # is priced itself, with no sum of its own).
    found, checked = object_faults(bill, name)
    bad += found
    if checked != 6: bad.append("%s: %d ply and object sums checked, not 6" % (name, checked))
    walls, windows = bill.children
    style = walls.children[0].children[0]
    wholes = [next(c for c in o.children if c.is_sum()) for o in style.children if not o.is_sum() and any(l.strip() for l in o.lines)]
    got = [stated(w).get("Fläche") for w in wholes]
    if got != [D("8.333"), D("10.833"), D("10.000")]: bad.append("%s: the walls state %s" % (name, got))
    for level, total in (("style", style.children[-1]), ("storey", walls.children[0].children[-1]), ("walls", walls.children[-1])):
        got = stated(total)
        if (got.get("Fläche"), got.get("Volumen")) != (D("29.166"), D("8.750")):
            bad.append("%s: the %s sum states %s" % (name, level, got))
    got = stated(windows.children[-1])
    if (got.get("Umfang"), got.get("Fläche")) != (D("7.444"), D("3.333")): bad.append("%s: the windows' sum states %s" % (name, got))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
done
# A ply's and a whole wall's sum add the positions printed above them, signed as their deduction
# lines state. One wall 5.33336 long (13.3334 m2 written 13.333), 0.3 thick and 2.5 high, off the
# origin, with a window 2.2224 x 1.5 (3.3336 m2 written 3.334) that is deducted: the ply's, the
# wall's, the style's, the storey's and the walls' sums state 13.333 - 3.334 = 9.999 m2, where the
# wall's own net area 9.9998 is written 10.000. Volumes 4.00002 - 1.00008: 4.000 - 1.000 = 3.000.
DEDUCTED="material M
wallstyle W M=M
wall 5 3 10.33336 3 0.3 2.5
windowstyle F
window 1 1.5 0.9 2.2224 1.5
"
for row in "metres 1" "millimetres 1000"; do
  set -- $row
  name="deducted-$1"
  scene "$1" "$2" <<< "$DEDUCTED" > "$WORK/$name.scene"
  "$PRODUCT/Bin/kvmksample" "$WORK/$name.scene" "$WORK/c/road/$name.dwg" > /dev/null || fail "$name: the wall was not built"
  bp_bills "$name" Drittel
  python3 - "$WORK/c/out/Gaeb/${name}_btm.p81" "$WORK/c/out/Gaeb/${name}_btm.x81" <<'PY' || fail "$name: a ply's or an object's sum is not the sum of the positions printed above it"
import sys
from decimal import Decimal as D
from gaebsums import read_bill, faults, object_faults, stated
bad = []
for path in sys.argv[1:]:
    bill = read_bill(path)
    name = path.rsplit("/", 1)[-1]
    for check, want in ((faults, 6), (object_faults, 2)):
        found, checked = check(bill, name)
        bad += found
        if checked != want: bad.append("%s: %d sums checked by %s, not %d" % (name, checked, check.__name__, want))
    walls = bill.children[0]
    style = walls.children[0].children[0]
    ply, whole = style.children[0], style.children[1]
    for level, total in (("ply", ply.children[-1]), ("wall", whole.children[-1]), ("style", style.children[-1]),
                         ("storey", walls.children[0].children[-1]), ("walls", walls.children[-1])):
        got = stated(total)
        if (got.get("Fläche"), got.get("Volumen")) != (D("9.999"), D("3.000")):
            bad.append("%s: the %s sum states %s" % (name, level, got))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
done
echo "building-part bills add their figures as printed: ok"
