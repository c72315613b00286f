#!/usr/bin/env bash
# End to end: under the rules before VOB 2006 (the box "Regeln der VOB 2006" cleared on the
# calculation options sheet) and a range whose thickness column is on, a wall or ply no thicker
# than the minimum wall width (0.175, within 1e-6) is measured by area and loses its volume, a
# thicker one by volume and loses its area. Every file written from that calculation states the
# same ply in the same unit: the building-part workbook, the building-part XML and the bill in
# GAEB 2000 and GAEB DA XML; and an opening takes nothing off a figure the rule took away.
# The range comes from the workbook run (every column on), saved with the drawing, so the XML run
# of the take-off sheet and the bills (the drawing's standard calculation) take it off the same.
# The walls, 2.50 high, each with a window 2.50 x 1.20 (3.00 m2 of each ply, above the 2.50 m2
# minimum; its volume 3.00 x the ply's thickness), the straight ones (0, y)-(10, y) (25 m2 each
# side, 25 x t m3):
#   T17   one ply 0.17 (thin): 25 - 3 = 22.00 m2, no volume
#   T175  one ply 0.175, at the minimum (thin): 22.00 m2, no volume
#   T18   one ply 0.18 (thick): no area, 4.50 - 0.54 = 3.96 m3
#   T2    Mauer 0.24 (thick): no area, 6.00 - 0.72 = 5.28 m3; Daemm 0.125 (thin): 22.00 m2, no
#         volume. The wall, 0.365 (thick), is measured by volume: no area (the window takes no 3.00
#         off it: not -3.000), 9.125 - 0.72 = 8.405 m3 (the window's 0.375 of Daemm is below the
#         0.50 m3 minimum), 8.41 in the XML's wall line and 8.405 in both bills. The workbook lists
#         the wall by its plies only, with no line of its own. Before, the XML's wall line added
#         its plies: 22.00 m2 (the Daemm's area) and 5.28 m3 (the Mauer's volume).
#   F     curved (the 120 deg wall of curved-ply-files.sh, r 3.30, 2.60 high, upstairs, a window
#         not deducted and a door deducting its Mauer volume): Mauer 0.24 no area, 4.231097 -
#         0.506028: 4.23 - 0.51 = 3.72, 3.725; Daemm 0.125 18.623361: 18.62, 18.623, no volume.
#         The wall, 0.365 on its centre line's radius 3.30 over 120 deg, by volume: 3.30 x 0.365
#         x 2 pi / 3 x 2.60 = 6.559017 less the door's Mauer 0.506028 (its Daemm and the window
#         below the minimum) = 6.052989: no area, 6.05 in the XML's wall line, 6.053 in the bills.
# The wall line of a wall of one ply states that ply's figures in the XML and the bills.
# The workbook and the XML state the drawing's two decimals, the bills three. A width is a size as
# drawn, not a quantity: the 0.365 wall, its Daemm 0.125 and the 0.175 ply read so in the XML
# (not 0.37, 0.13, 0.18) and in the workbook's width column, while their areas and volumes above
# stay rounded.
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
export PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
mkdir -p "$WORK/registry" "$WORK/c/road" "$WORK/c/out/Gaeb"
HEAD="units metres
material M
material A
material B
windowstyle F"
declare -A SCENES=(
  [T17]="wallstyle W1 M=M
wall 0 0 10 0 0.17 2.5
window 1 3 0.9 2.5 1.2"
  [T175]="wallstyle W1 M=M
wall 0 0 10 0 0.175 2.5
window 1 3 0.9 2.5 1.2"
  [T18]="wallstyle W1 M=M
wall 0 0 10 0 0.18 2.5
window 1 3 0.9 2.5 1.2"
  [T2]="wallstyle W3 Mauer=A:0.24 Daemm=B:0.125
wall 0 0 10 0 0.365 2.5
window 1 3 0.9 2.5 1.2"
  [F]="wallstyle W3 Mauer=A:0.24 Daemm=B:0.125
storey 3.0
wall 14.857883832 5.35 12 10.3 0.365 2.6 0.577350269190
doorstyle T
window 1 1 0.9 1.2 1.3
door 1 4 0 1 2.1"
)
# wall: ply -> (area, volume) to two decimals, then to three; "wall" the whole wall's line in the XML
# and the bills
EXPECTED='{
  "T17": {"M": [22.0, 0.0, "22.000", "0.000"], "wall": [22.0, 0.0, "22.000", "0.000"]},
  "T175": {"M": [22.0, 0.0, "22.000", "0.000"], "wall": [22.0, 0.0, "22.000", "0.000"]},
  "T18": {"M": [0.0, 3.96, "0.000", "3.960"], "wall": [0.0, 3.96, "0.000", "3.960"]},
  "T2": {"Mauer": [0.0, 5.28, "0.000", "5.280"], "Daemm": [22.0, 0.0, "22.000", "0.000"],
         "wall": [0.0, 8.41, "0.000", "8.405"]},
  "F": {"Mauer": [0.0, 3.72, "0.000", "3.725"], "Daemm": [18.62, 0.0, "18.623", "0.000"],
        "wall": [0.0, 6.05, "0.000", "6.053"]}}'
# wall: ply -> its width as the XML writes it; "wall" the wall's own line
WIDTHS='{"T17": {"M": "0.17", "wall": "0.17"}, "T175": {"M": "0.175", "wall": "0.175"},
  "T18": {"M": "0.18", "wall": "0.18"}, "T2": {"Mauer": "0.24", "Daemm": "0.125", "wall": "0.365"},
  "F": {"Mauer": "0.24", "Daemm": "0.125", "wall": "0.365"}}'
for key in T17 T175 T18 T2 F; do
  printf '%s\n%s\n' "$HEAD" "${SCENES[$key]}" > "$WORK/$key.scene"
  "$PRODUCT/Bin/kvmksample" "$WORK/$key.scene" "$WORK/c/road/$key-0.dwg" > /dev/null || fail "$key: the drawing was not built"
  # The rules before VOB 2006, then the workbook of every column, the drawing saved with it.
  cat > "$WORK/$key-rule.kvs" <<KVS
@load ZevaAreasUi
@load KvDemoAreasUi
@load ZevaQuantitiesUi
@load KvDemoQuantitiesUi
@open C:\\road\\$key-0.dwg
@dialog ZevaAreasUi:11067 { page 2; uncheck 11395; ok }
ZEVA_AREA_OPTIONS
QNTUIBPWORKBOOK
ZEVA_BPQUANTITIES
@saveas C:\\road\\$key.dwg
@close
KVS
  rm -rf "$WORK/xl"
  korvex --script "$WORK/$key-rule.kvs" --transcript "$WORK/$key-rule.txt" --xl-save "$WORK/xl" > /dev/null \
    2> "$WORK/$key-rule.err" || fail "$key: the workbook run failed: $(cat "$WORK/$key-rule.err")"
  book=$(ls "$WORK/xl"/Trelvo_Massen_Bauteile*.xlsx 2> /dev/null | head -1)
  [ -s "$book" ] || fail "$key: no building-part workbook was saved"
  cp "$book" "$WORK/$key.xlsx"
  cp "$WORK/c/road/$key.dwg" "$WORK/c/road/$key-xml.dwg"
  cat > "$WORK/$key-xml.kvs" <<KVS
@load ZevaQuantitiesUi
@msgbox yes if "Jetzt speichern?"
@msgbox yes if "Jetzt speichern?"
@file C:\\out\\${key}_btm.xml
@dialog ZevaQuantitiesUi:1015 { check 1102; page 1; check 1040; click 1070; page 0; select 1104 "XML-Ausgabe"; click 1046; click 1045; ok }
ZEVA_BPQUANTITIES
@select all

@close
KVS
  korvex --load ZevaBaseDb --load ZevaQuantitiesDb --open "C:\\road\\$key-xml.dwg" --script "$WORK/$key-xml.kvs" \
    --transcript "$WORK/$key-xml.txt" > /dev/null 2> "$WORK/$key-xml.err" || fail "$key: the XML run failed: $(cat "$WORK/$key-xml.err")"
  [ -s "$WORK/c/out/${key}_btm.xml" ] || fail "$key: no building-part XML was written"
  bp_bills "$key" Bogen
done
python3 - "$WORK" "$EXPECTED" "$WIDTHS" <<'PY' || fail "a ply under the thickness rule does not state one figure in every file"
import json
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal as D
import xlsxcells
from gaebsums import ply_sums, read_bill
work, expected, widths = sys.argv[1], json.loads(sys.argv[2]), json.loads(sys.argv[3])
bad = []
for key, want in widths.items():
    walls = list(ET.parse("%s/c/out/%s_btm.xml" % (work, key)).getroot().iter("Wall"))
    got = {"wall": walls[0].get("Width") if walls else None}
    got.update({p.get("Material"): p.get("Width") for w in walls for p in w.iter("Ply")})
    # A ply's element names its material: Mauer is of A, Daemm of B.
    named = {({"M": "M", "Mauer": "A", "Daemm": "B"}[k] if k != "wall" else k): v for k, v in want.items()}
    if got != named:
        bad.append("%s: the XML states the widths %r, not %r" % (key, got, named))
    # The workbook's width column (K) of each ply's own rows.
    cells = xlsxcells.sheet_cells("%s/%s.xlsx" % (work, key), "Wände")
    for ply, width in want.items():
        if ply == "wall":
            continue
        shown = {cells.get(("K", r)) for (c, r) in cells
                 if c == "E" and str(cells[(c, r)]).split(". ", 1)[-1] == ply and cells.get(("H", r)) == "Bauteilfläche"}
        if shown != {float(width)}:
            bad.append("%s %s: the workbook shows the widths %r, not %s" % (key, ply, sorted(shown, key=str), width))
# The sum section of each ply section ("Summe: Mauer") and of the wall's ("Summe: Wand1_W3").
def named(caption):
    return "wall" if caption.startswith("Wand") else caption
for key, plies in expected.items():
    cells = xlsxcells.sheet_cells("%s/%s.xlsx" % (work, key), "Wände")
    sheet = xlsxcells.sheet_sums(cells)
    if set(sheet) != set(plies) - {"wall"}:
        bad.append("%s: the workbook's sheet sums are %s, not the plies %s" % (key, sorted(sheet), sorted(set(plies) - {"wall"})))
    walls = list(ET.parse("%s/c/out/%s_btm.xml" % (work, key)).getroot().iter("Wall"))
    xml = [(float(p.get("Area")), float(p.get("Volume"))) for w in walls for p in w.iter("Ply")]
    bills = {ext: ply_sums(read_bill("%s/c/out/Gaeb/%s_btm.%s" % (work, key, ext)), named) for ext in ("p81", "x81")}
    n = 0
    for ply, (area, volume, area3, volume3) in plies.items():
        if ply != "wall":
            if sheet.get(ply) != (area, volume):
                bad.append("%s %s: the workbook states %r, not %r" % (key, ply, sheet.get(ply), (area, volume)))
            if n >= len(xml) or xml[n] != (area, volume):
                bad.append("%s %s: the XML states %r, not %r" % (key, ply, xml[n] if n < len(xml) else None, (area, volume)))
            n += 1
        else:
            line = (float(walls[0].get("Area")), float(walls[0].get("Volume"))) if walls else None
            if line != (area, volume):
                bad.append("%s: the XML's wall line states %r, not %r" % (key, line, (area, volume)))
        for ext, found in bills.items():
            got = found.get(ply, {})
            if (got.get("Fläche"), got.get("Volumen")) != (D(area3), D(volume3)):
                bad.append("%s %s: the %s bill states %r, not %s m2 %s m3" % (key, ply, ext, got, area3, volume3))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
check_run "$WORK/c/out"
echo "thickness rule: each ply and each wall states one figure in the workbook, the XML and both bills"
