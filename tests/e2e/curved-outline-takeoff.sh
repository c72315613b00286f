#!/usr/bin/env bash
# End to end: the take-off by the exterior contour (the sheet's single mode, a pick of the
# straight wall) of houses whose outline runs along curved walls.
# Each wall on the contour is measured on its outer side (figures by hand). A curved wall of
# centre-line radius 5, 0.3 thick (faces r 4.85 and 5.15), 2.8 high, over the angle t: outer face
# 5.15 t x 2.8, volume (5.15^2 - 4.85^2) / 2 t x 2.8 = 4.2 t:
#   50 deg 12.583824 / 3.665191,  60 deg 15.100589 / 4.398230,  70 deg 17.617353 / 5.131268,
#   200 deg 50.335296 / 14.660766,  270 deg 67.952649 / 19.792034.
# half: a straight wall (59.85, 29.85)-(70.15, 29.85), 0.3 thick (faces y 29.70 and 30.00), and
#   on its north face three curved walls on the circle about (65, 30), counter-clockwise from 0
#   to 50, 50 to 110 and 110 to 180 degrees (bulge tan(sweep / 4)). Their end faces at 0 and 180
#   degrees lie on the straight wall's north face, so the outline is the south face, the straight
#   wall's two end faces and the outer arc r 5.15 from 0 to 180 degrees, which the union makes
#   one arc of the first curved wall. Straight wall: 10.3 x 2.8 = 28.84, both end faces on the
#   contour add 2 x 0.3 x 2.8: 30.52, volume 10.3 x 0.3 x 2.8 = 8.652.
# three-quarter: a curved wall about (65, 30) from 0 to 270 degrees, and the square corner it
#   leaves closed by two straight walls 0.3 thick: (65, 25)-(69.85, 25) from its end face at
#   270 degrees to the inner face of (70, 24.85)-(70, 30), which ends on its end face at 0
#   degrees. The outline: the arc r 5.15 from 0 to 270 degrees, y 24.85 and x 70.15. The first
#   straight wall has no end on the contour: 4.85 x 2.8 = 13.58, volume 4.85 x 0.3 x 2.8 = 4.074;
#   the second's south end face lies on it: 5.15 x 2.8 + 0.3 x 2.8 = 15.26, volume 4.326.
# three-quarter-in-two: the same with the curved wall made of two on its circle, 0 to 200 and 200
#   to 270 degrees.
# three-quarter-shell: the three-quarter house with a shell outside its curved wall's middle: a
#   curved wall of centre-line radius 5.3 (faces r 5.15 and 5.45) from 100 to 170 degrees. The
#   outline runs along the curved wall's outer face from 0 to 100 and from 170 to 270 degrees only,
#   neither stretch reaching its middle (135 degrees); the curved wall is still measured outside:
#   67.952649 / 19.792034. The shell: outer face 5.45 x 70 deg x 2.8 = 18.643607 and both radial
#   end faces on the contour, 2 x 0.3 x 2.8: 20.323607; volume (5.45^2 - 5.15^2) / 2 x 70 deg x 2.8
#   = 5.439144. The shell's inner face lies on the curved wall's circle: turned, the union once
#   named the curved wall's face from 170 to 270 degrees after the shell, and with the corners
#   written to 13 digits the shell lay a rounding off that face and was not found joined: it was
#   not taken off. Its rows turned 35, 90 and 217 degrees give the same figures as drawn.
# three-quarter-shell-off: the same with the shell drawn a rounding off the curved wall's circle:
#   about (65 + 0.8e-6 cos 135, 30 + 0.8e-6 sin 135), centre line 5.3 + 0.5e-6. Centres and radii
#   agree within the 1e-6 the outlines are united at, but the shell's inner corners lie 0.5e-6 +
#   0.8e-6 cos 35 = 1.155e-6 off the curved wall's face and the bodies do not touch: the shell was
#   found joined by no corner and not taken off, and its face, chorded a few grid steps off the
#   wall's, was not united with it. The figures are those of the house drawn exactly (the offset
#   moves the shell's outer face by at most 1.3e-6: its area by 2.8 x 5.45 x 70 deg x 1.3e-6 =
#   2e-6, below a cell's last decimal).
# A cell holds an arc's figure to two decimals (12.58, 3.67, ...), and the sheet's sum adds the
# rows as they show (half: 12.58 + 15.10 + 17.62 + 30.52 = 75.82, 3.67 + 4.40 + 5.13 + 8.652 =
# 21.852).
# Rows: as drawn, turned 35 degrees and moved to (3500, -1200), and moved to (3,500,000, 5,800,000)
# (the shell houses also turned 35 degrees there: with the corners written to 13 digits, as the
# scenes once were, that rounding put the shell's circle more than the tolerance off the wall's and
# the outline broke apart).
set -euo pipefail
PRODUCT="${1:?product folder}"
HERE="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=common.sh
source "$HERE/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/Samples"
xlpy=""
for p in python3 /usr/bin/python3; do
  if "$p" -c 'import openpyxl' 2> /dev/null; then xlpy="$p"; break; fi
done
[ -n "$xlpy" ] || fail "no python3 with openpyxl (scripts/install-deps.sh installs it)"
# The workbook's wall rows (count, area, volume) and its sheet sum, each checked against the
# figures by hand as their cells show them.
check() {
  "$xlpy" - "$1" "$HERE" "$2" << 'PY'
import sys, openpyxl
sys.path.insert(0, sys.argv[2])
import xlsxcells
ws = openpyxl.load_workbook(sys.argv[1], data_only=True)["Wände Standard"]
rows = [[v for v in r if v is not None] for r in ws.iter_rows(values_only=True)]
head = next(i for i, r in enumerate(rows) if r[:2] == ["Geschoss", "Stil"])
walls, total = [], None
for r in rows[head + 1:]:
    if not r:
        continue
    count = next(v for v in r if isinstance(v, int))
    if r[0] == "Summe Blatt":  # ..., count, style, area, volume, positions
        total = (count, r[-3], r[-2])
    elif not str(r[0]).startswith("Summe") and "gesamt" not in str(r[0]):  # ..., area, volume
        walls.append((count, r[-2], r[-1]))
want = sorted((1, float(a), float(v)) for a, v in (w.split("/") for w in sys.argv[3].split()))
walls.sort(key=lambda w: w[1])
near = lambda a, b: isinstance(a, (int, float)) and abs(a - xlsxcells.shown(b)) <= 1e-9
ok = len(walls) == len(want) and all(w[0] == c and near(w[1], a) and near(w[2], v) for w, (c, a, v) in zip(walls, want))
sums = [round(sum(xlsxcells.shown(w[k]) for w in want), 6) for k in (1, 2)]
ok = ok and total is not None and total[0] == len(want) and near(total[1], sums[0]) and near(total[2], sums[1])
if not ok:
    print("walls %r, sum %r" % (walls, total), file=sys.stderr)
sys.exit(0 if ok else 1)
PY
}
# The scene of a house, its wanted wall rows (area/volume) and the point its straight wall is
# picked at.
house() {
  case "$1" in
    half)
      scene='wall 59.85 29.85  70.15 29.85  0.3 2.8
wall 70 30  68.2139380484327 33.83022221559489  0.3 2.8 0.22169466264293988
wall 68.2139380484327 33.83022221559489  63.28989928337165 34.69846310392954  0.3 2.8 0.2679491924311227
wall 63.28989928337165 34.69846310392954  60 30  0.3 2.8 0.3152987888789835'
      want="12.583824/3.665191 15.100589/4.398230 17.617353/5.131268 30.52/8.652"
      pick="65 29.75" ;;
    three-quarter)
      scene='wall 65 25  69.85 25  0.3 2.8
wall 70 24.85  70 30  0.3 2.8
wall 70 30  65 25  0.3 2.8 2.414213562373095'
      want="13.58/4.074 15.26/4.326 67.952649/19.792034"
      pick="67.425 25" ;;
    three-quarter-in-two)
      scene='wall 65 25  69.85 25  0.3 2.8
wall 70 24.85  70 30  0.3 2.8
wall 70 30  60.30153689607046 28.289899283371657  0.3 2.8 1.19175359259421
wall 60.30153689607046 28.289899283371657  65 25  0.3 2.8 0.3152987888789835'
      want="13.58/4.074 15.26/4.326 50.335296/14.660766 17.617353/5.131268"
      pick="67.425 25" ;;
    three-quarter-shell)
      scene='wall 65 25  69.85 25  0.3 2.8
wall 70 24.85  70 30  0.3 2.8
wall 70 30  65 25  0.3 2.8 2.414213562373095
wall 64.07966465836527 35.219481090964706  59.780518909035294 30.92033534163473  0.3 2.8 0.3152987888789835'
      want="13.58/4.074 15.26/4.326 67.952649/19.792034 20.323607/5.439144"
      pick="67.425 25" ;;
    three-quarter-shell-off)
      scene='wall 65 25  69.85 25  0.3 2.8
wall 70 24.85  70 30  0.3 2.8
wall 70 30  65 25  0.3 2.8 2.414213562373095
wall 64.07966400585576 35.219482149054  59.780517850946 30.920335994144246  0.3 2.8 0.3152987888789835'
      want="13.58/4.074 15.26/4.326 67.952649/19.792034 20.323607/5.439144"
      pick="67.425 25" ;;
  esac
}
while read -r name turn dx dy; do
  house "$name"
  row="$name, turned $turn, moved to ($dx, $dy)"
  printf 'units metres\n%s\n' "$scene" | turn_scene "$dx" "$dy" "$turn" > "$WORK/house.scene"
  "$PRODUCT/Bin/kvmksample" "$WORK/house.scene" "$WORK/c/Samples/house.dwg" > /dev/null \
    || fail "$row: the house was not built"
  at="$(echo "wall $pick 0 0" | turn_scene "$dx" "$dy" "$turn" | awk '{ printf "%s,%s", $2, $3 }')"
  rm -rf "$WORK/xl"
  {
    printf '@load %s\n' ZevaQuantitiesDb KvDemoPartRecords ZevaQuantitiesUi KvDemoQuantitiesUi
    printf '@open C:\\Samples\\house.dwg\n'
    printf 'PARTRECORDS\n@msgbox yes if "Jetzt speichern?"\n'
    printf '@dialog ZevaQuantitiesUi:1015 { check 1102; page 1; check 1041; click 1043; page 0; click 1046; click 1045; ok }\n'
    printf 'ZEVA_BPQUANTITIES\n@pick class:QelDbWall#1 @ %s\n\n@close\n' "$at"
  } > "$WORK/t.kvs"
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --script "$WORK/t.kvs" --transcript "$WORK/t.txt" \
    --xl-save "$WORK/xl" > /dev/null 2> "$WORK/err.txt" || fail "$row: korvex failed: $(cat "$WORK/err.txt")"
  book="$(ls "$WORK/xl"/Trelvo_Massen_Bauteile*.xlsx 2> /dev/null | head -1)"
  [ -s "$book" ] || fail "$row: no building-part workbook was saved"
  check "$book" "$want" 2> "$WORK/check.txt" || fail "$row: the walls by the exterior contour: $(cat "$WORK/check.txt")"
done << 'ROWS'
half 0 0 0
half 35 3500 -1200
half 0 3500000 5800000
three-quarter 0 0 0
three-quarter 35 3500 -1200
three-quarter 0 3500000 5800000
three-quarter-in-two 0 0 0
three-quarter-in-two 35 3500 -1200
three-quarter-in-two 0 3500000 5800000
three-quarter-shell 0 0 0
three-quarter-shell 0 3500000 5800000
three-quarter-shell 35 3500 -1200
three-quarter-shell 90 0 0
three-quarter-shell 217 0 0
three-quarter-shell-off 0 0 0
three-quarter-shell-off 35 3500 -1200
three-quarter-shell-off 217 0 0
three-quarter-shell 35 3500000 5800000
three-quarter-shell-off 35 3500000 5800000
ROWS
echo "curved walls on the exterior contour: ok"
