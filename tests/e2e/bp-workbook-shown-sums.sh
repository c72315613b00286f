#!/usr/bin/env bash
# End to end: the building-part workbook's sums add its rows as they are shown. Three walls of
# one style, 0.3 thick and 2.5 high, apart from each other and off the origin, with lengths of
# thirds: 10/3, 13/3 and 16/3; the third has a window 20/9 wide and 1.5 high. Figures by hand
# (two decimals, half away from zero):
#   lengths 3.33, 4.33, 5.33;
#   areas 10/3 x 2.5 = 8.3333... shows 8.33, 13/3 x 2.5 = 10.8333... 10.83, 16/3 x 2.5 =
#   13.3333... 13.33, the window 20/9 x 1.5 = 3.3333... -3.33;
#   the sums of the rows as shown: 8.33 + 10.83 + 13.33 - 3.33 = 29.16, where the unrounded
#   areas add up to 32.50 - 3.3333... = 29.1666... and showed 29.17.
#   The volumes have no more decimals than shown and stay: 2.50 + 3.25 + 4.00 - 1.00 = 8.75.
# The saved workbook is read back: each row's cell holds the figure it shows, and the rows'
# cells add up to each sum (the style's, the storey's and the sheet's).
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
mkdir -p "$WORK/registry" "$WORK/c/road"
cat > "$WORK/thirds.scene" <<'SCENE'
units metres
material M
wallstyle W M=M
wall 5 3 8.333333333333334 3 0.3 2.5
wall 5 13 9.333333333333334 13 0.3 2.5
wall 25 3 25 8.333333333333334 0.3 2.5
windowstyle F
window 3 1.5 0.9 2.2222222222222223 1.5
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/thirds.scene" "$WORK/c/road/thirds.dwg" > /dev/null || fail "the walls were not built"
bp_workbook thirds
py=""
for p in python3 /usr/bin/python3; do
  if "$p" -c 'import openpyxl' 2> /dev/null; then py="$p"; break; fi
done
[ -n "$py" ] || fail "no python3 with openpyxl to read the workbook back (scripts/install-deps.sh installs it)"
cp "$book" "$WORK/book.xlsx"
"$py" - "$WORK/book.xlsx" <<'PY' || fail "the building-part workbook's sums are not the sums of its rows as shown"
import sys
import openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Wände"]
cells = {(c.column_letter, c.row): c.value for r in ws.iter_rows() for c in r if c.value not in (None, "")}
rows = sorted({r for (_, r) in cells})
parts = [r for r in rows if cells.get(("H", r)) == "Bauteilfläche"]
holes = [r for r in rows if str(cells.get(("H", r), "")).startswith("Fenster")]
sums = [r for r in rows if str(cells.get(("B", r), "")).startswith("Summe")]
bad = []
def want(what, got, figures):
    if got != figures:
        bad.append("%s are %r, not %r" % (what, got, figures))
want("the lengths", [cells.get(("L", r)) for r in parts], [3.33, 4.33, 5.33])
want("the areas", [cells.get(("N", r)) for r in parts + holes], [8.33, 10.83, 13.33, -3.33])
want("the volumes", [cells.get(("P", r)) for r in parts + holes], [2.5, 3.25, 4, -1])
want("the sums' areas", [cells.get(("N", r)) for r in sums], [29.16] * 3)
want("the sums' volumes", [cells.get(("P", r)) for r in sums], [8.75] * 3)
for r in sums:
    for col in "NP":
        added = round(sum(cells[(col, p)] for p in parts + holes), 9)
        if added != cells.get((col, r)):
            bad.append("%s%d is %r, its rows add up to %r" % (col, r, cells.get((col, r)), added))
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
echo "building-part workbook adds its rows as shown: ok"
