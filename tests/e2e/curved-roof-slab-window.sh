#!/usr/bin/env bash
# End to end: a roof window placed by the roof plug-in's command on a leaning roof slab bounded
# by an arc, and the slab's take-off less the window's opening, read back from the transcript
# (the window's place) and from the building-part workbook's "Dachplatten" sheet.
# The slab: a half round of radius 5 about (30, 0) on its diameter, the eave x 25 .. 35, in the
# slab's plane, which rises at 30 degrees about the x axis through (0, 0, 2); 0.20 thick. A
# point (x, y) of its top lies at plan y cos 30 - 0.20 sin 30, height 2 + y sin 30 + 0.20 cos 30.
# The window (the plug-in's standard 1.10 x 1.10) stands 1.00 above the eave elevation 2.00: its
# foot is the top's level line at 3.00, y = (1 - 0.173205) / 0.5 = 1.653590 in the slab's plane
# (plan y 1.432050 - 0.1 = 1.332050), which crosses the half round from x = 30 - 4.7186 to
# 30 + 4.7186; picked at x 33 it stands at (33, 1.3321, 3.0000). Without the arc the slab had
# no top surface (two corners) and the window was left at the origin.
# Take-off: the half round's area pi 25 / 2 = 39.269908 on the slope (the arc's figure), the
# window's opening 1.10 x 1.10 = 1.21 off it (a "Dachfenster" row named after the window's
# style, the standard one), 38.059908 the style's sum; volume 0.20 x 39.269908 = 7.853982 less
# 0.242.
# A slab whose top lies wholly above the window's height refuses it (below).
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/slab.scene" <<'SCENE'
units metres
material C
roofslabstyle D Beton=C:0.2
arcroofslab 2 0.2 30  25 0 0  35 0 1
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/slab.scene" "$WORK/c/road/slab.dwg" > /dev/null || fail "the drawing was not built"
cat > "$WORK/rw.kvs" <<'KVS'
@load ZevaRoofDb
@load ZevaRoofUi
@load KvDemoRoofUi
@load ZevaQuantitiesDb
@load KvDemoRoof
@load ZevaQuantitiesUi
@load KvDemoQuantitiesUi
@open C:\road\slab.dwg
ZEVA_ROOFWINDOW
@pick class:QelDbRoofSlab#1 @ 33,2
33,2

ROOFPLACEDSHOW
QNTUIBPWORKBOOK
ZEVA_BPQUANTITIES
@close
KVS
korvex --script "$WORK/rw.kvs" --transcript "$WORK/rw.txt" --xl-save "$WORK/xl" > /dev/null 2> "$WORK/rw.err" \
  || fail "the roof-window run failed: $(cat "$WORK/rw.err")"
grep -q '^Placed roof windows: 1$' "$WORK/rw.txt" || fail "no roof window was placed: $(grep -i 'roof window' "$WORK/rw.txt")"
grep -A1 '^Roof window h:' "$WORK/rw.txt" | grep -qxF '  at (33.0000, 1.3321, 3.0000)' \
  || fail "the roof window does not stand on the slab's top at 3.00: $(grep -A1 '^Roof window h:' "$WORK/rw.txt")"
book=$(ls "$WORK/xl"/Trelvo_Massen_Bauteile*.xlsx 2> /dev/null | head -1)
[ -s "$book" ] || fail "no building-part workbook was saved"
python3 - "$book" "$(dirname "$0")" <<'PY' || fail "the slab is not taken off on its arc less the roof window"
import sys
sys.path.insert(0, sys.argv[2])
import xlsxcells
cells = xlsxcells.sheet_cells(sys.argv[1], "Dachplatten")
# sub-area (L), operator (M), area (P), volume (S)
expected = [("Bauteilfläche", "+", 39.269908, 7.853982), ("Dachfenster1_Standard", "-", -1.21, -0.242)]
rows = sorted(r for (c, r) in cells if c == "I" and cells[(c, r)] == "1. Beton" and cells.get(("B", r)) == "D")
bad = []
if len(rows) != len(expected):
    bad.append("%d rows of the slab, not %d" % (len(rows), len(expected)))
for row, (sub, op, area, volume) in zip(rows, expected):
    for col, want in (("L", sub), ("M", op)):
        if cells.get((col, row)) != want:
            bad.append("%s%d is %r, not %r" % (col, row, cells.get((col, row)), want))
    for col, want in (("P", area), ("S", volume)):
        got = cells.get((col, row))
        if not isinstance(got, float) or abs(got - xlsxcells.shown(want)) > 1e-9:
            bad.append("%s%d is %r, not %.6f" % (col, row, got, want))
total = next((r for r in sorted({r for (_, r) in cells}) if cells.get(("B", r)) == "Summe Dachplattenstil"), None)
if total is None or cells.get(("P", total)) != xlsxcells.shown(38.059908):
    bad.append("the style's sum is %r, not 38.06" % (cells.get(("P", total)) if total else None))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
# Refused: the same half round raised 3 up the slope (its diameter at y 3 in the slab's plane),
# so its top's lowest point stands 3 sin 30 + 0.20 cos 30 = 1.673205 above the eave elevation
# 2.00 and its highest (3 + 5) sin 30 + 0.173205 = 4.173205; the shipped parapet distance 1.00
# (height 3.00) meets no line of the top. The click is refused naming the values, the run ends
# there with status 1, nothing is placed, and the drawing saved on the next line stays as built.
cat > "$WORK/raised.scene" <<'SCENE'
units metres
material C
roofslabstyle D Beton=C:0.2
arcroofslab 2 0.2 30  25 3 0  35 3 1
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/raised.scene" "$WORK/c/road/raised.dwg" > /dev/null || fail "the raised drawing was not built"
cp "$WORK/c/road/raised.dwg" "$WORK/raised-before.dwg"
cat > "$WORK/low.kvs" <<'KVS'
@load ZevaRoofDb
@load ZevaRoofUi
@open C:\road\raised.dwg
ZEVA_ROOFWINDOW
@pick class:QelDbRoofSlab#1 @ 30,4
30,4

@save
KVS
rc=0
korvex --script "$WORK/low.kvs" --transcript "$WORK/low.txt" > /dev/null 2> "$WORK/low.err" || rc=$?
[ "$rc" = 1 ] || fail "the refused roof window: korvex ended with $rc, not 1: $(cat "$WORK/low.err")"
message='Das Dachfenster lässt sich nicht platzieren: in der Brüstungshöhe 1.0000 (Höhe 3.0000) hat die Dachoberseite keine Linie; sie liegt 1.6732 bis 4.1732 über der Dachbasis. Es wurde nichts eingefügt.'
grep -qF "low.kvs:6: command ZEVA_ROOFWINDOW refused the answer \"30,4\"" "$WORK/low.err" \
  || fail "the run did not end at the click: $(cat "$WORK/low.err")"
grep -qF "$message" "$WORK/low.err" || fail "the refusal does not name the values: $(cat "$WORK/low.err")"
grep -qF "$message" "$WORK/low.txt" || fail "the refusal was not printed: $(grep -i dachfenster "$WORK/low.txt")"
cmp -s "$WORK/c/road/raised.dwg" "$WORK/raised-before.dwg" || fail "the drawing was changed by the refused run"
rm -f "$WORK/raised-before.dwg"
echo "a roof window on a leaning roof slab bounded by an arc: placed on its top, taken off the arc's area; refused with the values where its height meets no line of the top"
