#!/usr/bin/env bash
# End to end: a bill holds as positions only what is to be priced. A wall without an opening has
# no reveal, so no bill holds a reveal position of 0.000 m2 for it (nor a sum line of one), in the
# building-part and in the room bill, GAEB 2000 and GAEB DA XML, written by the user's own bill
# script. The house: four walls 0.30 thick and 2.50 high on a 10 x 8 centre-line rectangle and an
# inner wall 0.10 thick at x = 6; the openings carry a plain reveal style. A window 1.20 x 1.50 in
# the south wall and one 2.00 x 1.00 in the north wall; the east, west and inner walls have none.
# Once at the origin and once at (3,500,000, 5,800,000). Figures by hand: a plain reveal is 0.10
# deep on each face, so each window's reveal inside and outside is its perimeter x 0.10:
#   south 2 x (1.20 + 1.50) x 0.10 = 0.540 m2, north 2 x (2.00 + 1.00) x 0.10 = 0.600 m2;
#   the style's, the storey's and the walls' sums 0.540 + 0.600 = 1.140 m2 each way.
# The walls without a window state no reveal, as positions or in their sums. Every sum still adds
# what it prints (gaebsums.py), and the two formats of each bill hold the same positions
# (billpairs.py).
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$HERE${PYTHONPATH:+:$PYTHONPATH}"
for site in "origin 0 0" "far 3500000 5800000"; do
  set -- $site
  name="$1" dx="$2" dy="$3"
  mkdir -p "$WORK/$name/c/out/Gaeb"
  cd "$WORK/$name"
  awk -v dx="$dx" -v dy="$dy" '$1 == "wall" { printf "wall %.13g %.13g %.13g %.13g %s %s\n", $2 + dx, $3 + dy, $4 + dx, $5 + dy, $6, $7; next } { print }' \
    > my-house.scene <<'SCENE'
units   metres
material  M
wallstyle W M=M
windowstyle F
revealstyle Leibung
wall    0 0   10 0   0.3 2.5
wall    10 0  10 8   0.3 2.5
wall    10 8  0 8    0.3 2.5
wall    0 8   0 0    0.3 2.5
wallstyle Innen M=M
wall    6 0   6 8    0.1 2.5
window  1  4.0 0.9  1.2 1.5
window  3  2.0 0.9  2.0 1.0
SCENE
  "$PRODUCT/Bin/kvmksample" my-house.scene my-house.dwg > /dev/null || fail "$name: the house was not built"
  # The user's bill script, its two room picks moved with the house.
  sed -e "s/^3,4\$/$((dx + 3)),$((dy + 4))/" -e "s/^8,4\$/$((dx + 8)),$((dy + 4))/" "$SAMPLES/own-gaeb-bill.kvs" > bill.kvs
  grep -q "^$((dx + 8)),$((dy + 4))\$" bill.kvs || fail "$name: the bill script has no room picks to move"
  "$PRODUCT/Bin/korvex" --product "$PRODUCT" --registry registry --drive C=c \
    --load ZevaBaseDb --load ZevaQuantitiesDb --open my-house.dwg --script bill.kvs > bill.out 2>&1 \
    || fail "$name: the bill script failed: $(tail -3 bill.out)"
  G=c/out/Gaeb
  for f in my-house_btm.p81 my-house_btm.x81 my-house_rmm.p81 my-house_rmm.x81; do
    [ -s "$G/$f" ] || fail "$name: no bill $f"
  done
  python3 "$HERE/billpairs.py" "$G/my-house_btm.p81" "$G/my-house_btm.x81" \
    "$G/my-house_rmm.p81" "$G/my-house_rmm.x81" > pairs.out || fail "$name: the two formats of a bill differ"
  python3 - "$name" "$G" <<'PY' || fail "$name: a bill holds a reveal of a wall without an opening, or its sums are off"
import os, sys
from decimal import Decimal as D
from gaebsums import read_bill, faults, object_faults, stated
import billpairs
site, folder = sys.argv[1], sys.argv[2]
bad = []
REVEALS = ("Leibungsfläche innen", "Leibungsfläche außen")
for ext in ("p81", "x81"):
    path = os.path.join(folder, "my-house_btm." + ext)
    bill = read_bill(path)
    for check in (faults, object_faults):
        bad += check(bill, path)[0]
    walls = bill.children[0]
    assert walls.caption == "Wände", walls.caption
    # Each whole wall's positions and its sum's reveal lines, in the bill's order.
    got = []
    def walk(section):
        for child in section.children:
            if child.items:
                got.append(("positions", tuple(sorted((t, q) for t, q in child.items if t in REVEALS))))
            if child.is_sum():
                got.append((child.caption, tuple(sorted((k, v) for k, v in stated(child).items() if k in REVEALS))))
            walk(child)
    walk(walls)
    for what, rows in got:
        if any(q == 0 for _, q in rows): bad.append("%s: %s holds a reveal of 0: %s" % (path, what, rows))
    south = ((REVEALS[1], D("0.540")), (REVEALS[0], D("0.540")))
    north = ((REVEALS[1], D("0.600")), (REVEALS[0], D("0.600")))
    walls_without = [w for w, rows in got if w.startswith("Summe: Wand") and not rows]
    if sorted(w for w in walls_without) != ["Summe: Wand2_W, Wand4_W", "Summe: Wand5_Innen"]:
        bad.append("%s: the walls without a reveal are %s" % (path, walls_without))
    for wall, want in (("Summe: Wand1_W", south), ("Summe: Wand3_W", north)):
        if (wall, want) not in got: bad.append("%s: %s states %s" % (path, wall, [r for w, r in got if w == wall]))
    if [r for w, r in got if w == "positions" and r] != [south, north]:
        bad.append("%s: reveal positions %s" % (path, [r for w, r in got if w == "positions" and r]))
    total = ((REVEALS[1], D("1.140")), (REVEALS[0], D("1.140")))
    for level in ("Summe: W", "Summe: (kein Geschoss)", "Summe: Wände"):
        if (level, total) not in got: bad.append("%s: %s states %s" % (path, level, [r for w, r in got if w == level]))
# The room bill: the reveals of the west room's two windows, none for a face without one.
for ext, read in (("p81", billpairs.read_gaeb2000), ("x81", billpairs.read_xml)):
    path = os.path.join(folder, "my-house_rmm." + ext)
    reveals = sorted(D(e[4]) for e in read(path) if e[0] == "position" and e[2] in REVEALS)
    if not reveals or set(reveals) != {D("0.540"), D("0.600")}:
        bad.append("%s: reveal positions %s" % (path, reveals))
for line in bad:
    print(site + ": " + line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
done
echo "bills hold no reveal of a wall without an opening: ok"
