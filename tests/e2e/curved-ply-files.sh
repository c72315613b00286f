#!/usr/bin/env bash
# End to end: one wall ply states one figure in every file the user's commands write: the
# building-part workbook, the building-part XML and the bill in GAEB 2000 and GAEB DA XML. Each
# file rounds every part it prints (the ply's body, each opening it deducts) to its decimals, half
# away from zero, and states the ply as the sum of those printed parts, as a quantity surveyor adds
# the lines of a take-off: the workbook and the XML to the drawing's decimals (two, then the same
# drawing set to three on the calculation options sheet), the bills to three (their format's). So
# at three decimals every file states the same figure, and at two the workbook and the XML do. A
# ply's net rounded on its own would state 3.73 where its printed parts 4.23 - 0.51 add up to
# 3.72.
# The walls, each drawn alone, off the origin, with the figures by hand (the arc's figures of each
# ply and of what its openings take, derived in curved-walls-takeoff.sh: a ply between the radii
# R1 < R2 over the angle t, h high, has the area t (R1 + R2) / 2 x h and the volume
# (R2^2 - R1^2) / 2 x t x h; an opening takes what its box along the chord cuts of the ply). An
# opening below the deduction's minimum (2.50 m2, 0.50 m3) is not deducted:
#   A  90 deg ccw about (40, 12), r 5.70, 2.50 high, Mauer 0.24 and Daemm 0.12, a window
#      2.00 x 1.40 at 1.50:
#      Mauer 22.148228 - 2.815547 m2: 22.15 - 2.82 = 19.33, 22.148 - 2.816 = 19.332;
#            5.315575 - 0.675574 m3:  5.32 - 0.68 = 4.64,  5.316 - 0.676 = 4.640
#      Daemm 22.855087 - 2.814261 m2: 22.86 - 2.81 = 20.05 (the net 20.040826 alone: 20.04),
#            22.855 - 2.814 = 20.041; 2.742610 m3 (the window's 0.34 not deducted): 2.74, 2.743
#   C  270 deg ccw about (100, 50), r 20.0, 2.75 high, the same plies, a window 2.00 x 1.40 at 10:
#      Mauer 258.403850 - 2.801189: 258.40 - 2.80 = 255.60, 258.404 - 2.801 = 255.603;
#            62.016924 - 0.672282: 62.02 - 0.67 = 61.35 (the net 61.344642 alone: 61.34),
#            62.017 - 0.672 = 61.345
#      Daemm 260.736482 - 2.801161: 260.74 - 2.80 = 257.94, 260.736 - 2.801 = 257.935;
#            31.288378: 31.29, 31.288
#   H  300 deg ccw about (60, -10), r 2.40, 2.50 high, one ply 0.30, a window 1.00 x 1.20 at 2.00
#      (not deducted) and a door 0.90 x 2.00 at 7.00 without a style (its volume deducted):
#      31.415927: 31.42, 31.416; 9.424778 - 0.543229: 9.42 - 0.54 = 8.88, 9.425 - 0.543 = 8.882
#   F  120 deg ccw about (12, 7), r 3.30, 2.60 high on the upper storey (base 3.00), Mauer 0.24
#      and Daemm 0.125, a window 1.20 x 1.30 at 1.00 (not deducted) and a door 1.00 x 2.10 at
#      4.00 (its Mauer volume deducted):
#      Mauer 17.629571: 17.63, 17.630; 4.231097 - 0.506028: 4.23 - 0.51 = 3.72 (the net
#            3.725069 alone: 3.73), 4.231 - 0.506 = 3.725
#      Daemm 18.623361: 18.62, 18.623; 2.327920: 2.33, 2.328
#   B  180 deg cw about (-20, -5), r 2.00, 3.00 high, Mauer 0.24 and Daemm 0.12 (clockwise the
#      left is the outside: Mauer r-0.06 .. r+0.18), a window 2.00 x 1.40 at 1.00:
#      Mauer 19.415043 - 2.942696: 19.42 - 2.94 = 16.48, 19.415 - 2.943 = 16.472;
#            4.659610 - 0.701997: 4.66 - 0.70 = 3.96, 4.660 - 0.702 = 3.958
#      Daemm 17.718583 - 2.965604: 17.72 - 2.97 = 14.75, 17.719 - 2.966 = 14.753; 2.126230: 2.13,
#            2.126
#   G  200 deg cw about (-30, 20), r 8.25, 2.80 high, Mauer 0.24 and Daemm 0.125, a window 2.00 x
#      1.40 at 5.00 and a door 1.01 x 2.135 at 15.00 (its areas not deducted):
#      Mauer 81.245077 - 2.807000: 81.25 - 2.81 = 78.44, 81.245 - 2.807 = 78.438;
#            19.498818 - 0.673632 - 0.517843: 19.50 - 0.67 - 0.52 = 18.31, 19.499 - 0.674 - 0.518
#            = 18.307
#      Daemm 79.461350 - 2.807220: 79.46 - 2.81 = 76.65, 79.461 - 2.807 = 76.654; 9.932669 (the
#            window's 0.35 and the door's 0.27 not deducted): 9.93, 9.933
#   E  straight (0, -40)-(10, -40), 2.50 high, one ply 0.30, a window 2.00 x 1.40 at 3.00: 25 -
#      2.80 = 22.20 and 22.200; 7.50 - 0.84 = 6.66 and 6.660 (as before: no part has more
#      decimals than printed).
#   W  straight (0, -60)-(7.0008, -60), 2.50 high, Mauer 0.24 and Daemm 0.12, a window 2.00 x 1.40
#      at 1.50; parts of only a few decimals more than the drawing's, which every file rounds all
#      the same (the workbook once held them as they are: 17.502 - 2.80 = 14.702 and 4.20048 -
#      0.672 = 3.52848 at two decimals):
#      Mauer 7.0008 x 2.5 = 17.502 - 2.80 m2: 17.50 - 2.80 = 14.70, 17.502 - 2.800 = 14.702;
#            17.502 x 0.24 = 4.20048 - 2.80 x 0.24 = 0.672 m3: 4.20 - 0.67 = 3.53, 4.200 - 0.672
#            = 3.528
#      Daemm 17.502 - 2.80 m2 as Mauer; 17.502 x 0.12 = 2.10024 m3 (the window's 0.336 not
#            deducted): 2.10, 2.100
#   U  W turned upright, (20, -60)-(20, -52.9992), on the upper storey (base 3.00): W's figures.
# Each workbook's ply sums are also checked against its rows as they stand, and each row's cell
# against the decimals it shows (the reader's own sum of the column is then the sum row).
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
  [A]="wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
wall 45.7 12 40 17.7 0.36 2.5 0.414213562373
window 1 1.5 0.9 2 1.4"
  [C]="wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
wall 100 30 80 50 0.36 2.75 2.41421356237
window 1 10 0.9 2 1.4"
  [H]="wallstyle W1 M=M
wall 58.8 -7.921539031 61.2 -7.921539031 0.3 2.5 3.732050807569
window 1 2 0.9 1 1.2
door 1 7 0 0.9 2"
  [F]="wallstyle W3 Mauer=A:0.24 Daemm=B:0.125
storey 3.0
wall 14.857883832 5.35 12 10.3 0.365 2.6 0.577350269190
doorstyle T
window 1 1 0.9 1.2 1.3
door 1 4 0 1 2.1"
  [B]="wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
wall -22 -5 -18 -5 0.36 3 -1
window 1 1 0.9 2 1.4"
  [G]="wallstyle W3 Mauer=A:0.24 Daemm=B:0.125
wall -38.124663962 18.567402534 -21.875336038 18.567402534 0.365 2.8 -1.191753592594
doorstyle T
window 1 5 0.9 2 1.4
door 1 15 0 1.01 2.135"
  [E]="wallstyle W1 M=M
wall 0 -40 10 -40 0.3 2.5
window 1 3 0.9 2 1.4"
  [W]="wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
wall 0 -60 7.0008 -60 0.36 2.5
window 1 1.5 0.9 2 1.4"
  [U]="wallstyle W2 Mauer=A:0.24 Daemm=B:0.12
storey 3.0
wall 20 -60 20 -52.9992 0.36 2.5
window 1 1.5 0.9 2 1.4"
)
# wall: ply -> (area, volume) to two decimals, then to three
EXPECTED='{
  "A": {"Mauer": [19.33, 4.64, "19.332", "4.640"], "Daemm": [20.05, 2.74, "20.041", "2.743"]},
  "C": {"Mauer": [255.60, 61.35, "255.603", "61.345"], "Daemm": [257.94, 31.29, "257.935", "31.288"]},
  "H": {"M": [31.42, 8.88, "31.416", "8.882"]},
  "F": {"Mauer": [17.63, 3.72, "17.630", "3.725"], "Daemm": [18.62, 2.33, "18.623", "2.328"]},
  "B": {"Mauer": [16.48, 3.96, "16.472", "3.958"], "Daemm": [14.75, 2.13, "14.753", "2.126"]},
  "G": {"Mauer": [78.44, 18.31, "78.438", "18.307"], "Daemm": [76.65, 9.93, "76.654", "9.933"]},
  "E": {"M": [22.20, 6.66, "22.200", "6.660"]},
  "W": {"Mauer": [14.70, 3.53, "14.702", "3.528"], "Daemm": [14.70, 2.10, "14.702", "2.100"]},
  "U": {"Mauer": [14.70, 3.53, "14.702", "3.528"], "Daemm": [14.70, 2.10, "14.702", "2.100"]}}'
# files NAME: the workbook of C:\road\NAME.dwg, made by the take-off's workbook output, saved as
# NAME.xlsx, and its XML C:\out\NAME_btm.xml, written by the take-off sheet's output "XML-Ausgabe"
# on a copy of the drawing.
files() { bp_files "$1"; }
for key in A C H F B G E W U; do
  printf '%s\n%s\n' "$HEAD" "${SCENES[$key]}" > "$WORK/$key.scene"
  "$PRODUCT/Bin/kvmksample" "$WORK/$key.scene" "$WORK/c/road/$key.dwg" > /dev/null || fail "$key: the drawing was not built"
  files "$key"
  # The same drawing with its areas and volumes to three decimals, set on the calculation
  # options sheet and saved: the workbook and the XML then state the bills' figures.
  three_decimals "$key"
  files "$key-3"
  # The bill in GAEB 2000 and then GAEB DA XML, from the tender output's settings dialog.
  bp_bills "$key" Bogen
done
python3 - "$WORK" "$EXPECTED" <<'PY' || fail "a curved wall's ply does not state one figure in every file"
import json
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal as D
import xlsxcells
from gaebsums import ply_sums, read_bill
work, expected = sys.argv[1], json.loads(sys.argv[2])
bad = []
for key, plies in expected.items():
    for name, places in ((key, 2), (key + "-3", 3)):
        # The workbook: the sheet's sum row of each ply ("Summe Blatt", the ply named after its
        # style), and the ply's rows as they stand added up.
        cells = xlsxcells.sheet_cells("%s/%s.xlsx" % (work, name), "Wände")
        rows = sorted({r for (_, r) in cells})
        sheet = xlsxcells.sheet_sums(cells)
        # The XML: each Ply element in the style's order.
        walls = list(ET.parse("%s/c/out/%s_btm.xml" % (work, name)).getroot().iter("Wall"))
        xml = [(float(p.get("Area")), float(p.get("Volume"))) for w in walls for p in w.iter("Ply")]
        for n, (ply, (area, volume, area3, volume3)) in enumerate(plies.items()):
            figures = (area, volume) if places == 2 else (float(area3), float(volume3))
            added = [0.0, 0.0]
            for r in rows:
                if str(cells.get(("E", r), "")).endswith(". " + ply) and cells.get(("H", r)):
                    for k, col in enumerate("NP"):
                        v = cells.get((col, r))
                        if isinstance(v, float) and round(v, places) != v:
                            bad.append("%s %s: %s%d holds %r, more than %d decimals" % (name, ply, col, r, v, places))
                        added[k] += v if isinstance(v, float) else 0.0
            if sheet.get(ply) is None or tuple(round(a, 9) for a in added) != sheet[ply]:
                bad.append("%s %s: the workbook's sum %r, its rows add up to %r" % (name, ply, sheet.get(ply), added))
            if sheet.get(ply) != figures:
                bad.append("%s %s: the workbook states %r, not %r" % (name, ply, sheet.get(ply), figures))
            if n >= len(xml) or xml[n] != figures:
                bad.append("%s %s: the XML states %r, not %r" % (name, ply, xml[n] if n < len(xml) else None, figures))
    # The bills, whatever the drawing's decimals: three.
    bills = {ext: ply_sums(read_bill("%s/c/out/Gaeb/%s_btm.%s" % (work, key, ext))) for ext in ("p81", "x81")}
    for ply, (_, _, area3, volume3) in plies.items():
        for ext, found in bills.items():
            got = found.get(ply, {})
            if (got.get("Fläche"), got.get("Volumen")) != (D(area3), D(volume3)):
                bad.append("%s %s: the %s bill states %r, not %s m2 %s m3" % (key, ply, ext, got, area3, volume3))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "curved wall plies: each states one figure in the workbook, the XML and both bills"
